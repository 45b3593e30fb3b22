// The span loops by form and mode: one choice for every form, after the processor check.
#include "platform/raster/RasterSpan.h"

namespace platform::raster::span {

namespace {

// Whether the processor runs a form's instructions; only x86-64 builds have the vector forms.
bool Runs(SpanForm form) {
#if defined(__x86_64__)
    static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    switch (form) {
    case SpanForm::kScalar:
    case SpanForm::kSse2: return true;
    case SpanForm::kAvx2: return avx2;
    case SpanForm::kAvx512: return avx2 && avx512;
    }
    return false;
#else
    return form == SpanForm::kScalar;
#endif
}

template <SpanForm F>
SpanFn PickZ(int zm, int tm, int bm, int cm) {
    switch (zm) {
    case kZOff: return PickLoops<F, kZOff>(tm, bm, cm);
    case kZLessEqualWrite: return PickLoops<F, kZLessEqualWrite>(tm, bm, cm);
    case kZLessEqualNoWrite: return PickLoops<F, kZLessEqualNoWrite>(tm, bm, cm);
    default: return PickLoops<F, kZOtherFunc>(tm, bm, cm);
    }
}

}  // namespace

SpanFn PickForm(SpanForm form, int zm, int tm, int bm, int cm) {
    if (!Runs(form)) return nullptr;
    switch (form) {
    case SpanForm::kScalar: return PickZ<SpanForm::kScalar>(zm, tm, bm, cm);
    case SpanForm::kSse2: return PickZ<SpanForm::kSse2>(zm, tm, bm, cm);
    case SpanForm::kAvx2: return PickZ<SpanForm::kAvx2>(zm, tm, bm, cm);
    case SpanForm::kAvx512: return PickZ<SpanForm::kAvx512>(zm, tm, bm, cm);
    }
    return nullptr;
}

}  // namespace platform::raster::span
