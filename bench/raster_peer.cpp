// The reference frame of bench/raster drawn by our raster device and, beside it, by Mesa's llvmpipe
// through OSMesa: fixed-function GL with the same triangles, texture, filters, blending and depth
// test into a 640 x 480 RGB565 target with a 16-bit depth buffer, glFinish after every frame.
// llvmpipe reads LP_NUM_THREADS once, when its screen is made, so each thread count is drawn in a
// child forked before any GL exists; the child times its frames and the parent reports those times.
// Run it unpinned: llvmpipe's all-threads figure needs the cores.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/RasterScene.h"

using namespace rasterbench;

namespace {

struct FrameCost {
    double wallSeconds = 0;
    double cpuSeconds = 0;   // of every thread of the drawing process
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The whole frame in fixed-function GL, as the raster device draws it.
class GlFrame {
public:
    // False when OSMesa gives no context.
    bool Init() {
        const int attributes[] = {OSMESA_FORMAT, OSMESA_RGB_565, OSMESA_DEPTH_BITS, 16, OSMESA_STENCIL_BITS, 0,
                                  OSMESA_ACCUM_BITS, 0, OSMESA_PROFILE, OSMESA_COMPAT_PROFILE, 0};
        m_context = OSMesaCreateContextAttribs(attributes, nullptr);
        if (!m_context) return false;
        m_pixels.assign(size_t(kW) * kH, 0);
        if (!OSMesaMakeCurrent(m_context, m_pixels.data(), GL_UNSIGNED_SHORT_5_6_5, kW, kH)) return false;
        glViewport(0, 0, kW, kH);
        glMatrixMode(GL_PROJECTION);
        // Row vectors with translation in the fourth row read column-major are GL's own matrix.
        const Matrix proj = Projection();
        glLoadMatrixf(&proj.m[0][0]);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);   // the flipped y turns the windings; every triangle faces the viewer anyway
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1);

        std::vector<uint16_t> texels(size_t(kTextureSize) * kTextureSize);
        for (int y = 0; y < kTextureSize; ++y)
            for (int x = 0; x < kTextureSize; ++x) texels[size_t(y) * kTextureSize + x] = TexturePixel(x, y);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, kTextureSize, kTextureSize, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                     texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glEnable(GL_TEXTURE_2D);
        // Colour: texture times diffuse; alpha: the texture's (stage 0's defaults).
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        return glGetError() == GL_NO_ERROR;
    }

    ~GlFrame() {
        if (m_context) OSMesaDestroyContext(m_context);
    }

    void Draw() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        Grid(m_geometry.opaque, m_geometry.opaqueIdx);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        Grid(m_geometry.blended, m_geometry.blendedIdx);
        glFinish();
    }

    // Whether the frame came out with the texture on it (a pixel of neither black nor white).
    bool Drew() const {
        const uint16_t centre = m_pixels[size_t(kH / 2) * kW + kW / 2];
        return centre != 0 && centre != 0xFFFF && glGetError() == GL_NO_ERROR;
    }

    static const char* Renderer() { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

private:
    static void Grid(const std::vector<LVertex>& v, const std::vector<uint16_t>& idx) {
        const GLsizei stride = sizeof(LVertex);
        glVertexPointer(3, GL_FLOAT, stride, &v[0].x);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, &v[0].diffuse);   // D3D's ARGB in memory order
        glTexCoordPointer(2, GL_FLOAT, stride, &v[0].u);
        glDrawElements(GL_TRIANGLES, GLsizei(idx.size()), GL_UNSIGNED_SHORT, idx.data());
    }

    OSMesaContext m_context = nullptr;
    std::vector<uint16_t> m_pixels;
    GLuint m_texture = 0;
    const ReferenceGeometry m_geometry;
};

bool ReadAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// The child: a context made after LP_NUM_THREADS is set; one frame for every byte read, its cost
// written back. Its first answer is the renderer's name (empty when GL failed).
[[noreturn]] void ServeFrames(int threads, int in, int out) {
    // Its own pipe ends alone: a copy of another child's would keep that one from seeing its end.
    // (An empty range is refused, harmlessly.)
    const unsigned low = unsigned(std::min(in, out)), high = unsigned(std::max(in, out));
    close_range(3, low - 1, 0);
    close_range(low + 1, high - 1, 0);
    close_range(high + 1, ~0u, 0);
    if (threads >= 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    else unsetenv("LP_NUM_THREADS");
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    std::string name;
    auto frame = std::make_unique<GlFrame>();
    if (frame->Init()) {
        for (int i = 0; i < 3; ++i) frame->Draw();   // the shaders compile on the first draws
        if (frame->Drew()) name = GlFrame::Renderer();
    }
    const uint32_t length = uint32_t(name.size());
    if (!WriteAll(out, &length, sizeof length) || !WriteAll(out, name.data(), length) || name.empty()) _exit(1);
    char request = 0;
    while (ReadAll(in, &request, 1)) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        frame->Draw();
        FrameCost cost;
        cost.cpuSeconds = ProcessCpuSeconds() - cpuStart;
        cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WriteAll(out, &cost, sizeof cost)) break;
    }
    frame.reset();
    _exit(0);
}

// A child drawing with one setting of LP_NUM_THREADS (negative: left unset, every core), kept for the run.
class Peer {
public:
    explicit Peer(int threads) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0) return;
        if (pipe(fromChild) != 0) {
            close(toChild[0]);
            close(toChild[1]);
            return;
        }
        std::fflush(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            ServeFrames(threads, toChild[0], fromChild[1]);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_to = toChild[1];
        m_from = fromChild[0];
        uint32_t length = 0;
        if (m_pid > 0 && ReadAll(m_from, &length, sizeof length) && length > 0 && length < 4096) {
            m_renderer.resize(length);
            if (!ReadAll(m_from, m_renderer.data(), length)) m_renderer.clear();
        }
    }
    ~Peer() {
        if (m_to >= 0) close(m_to);   // the child's read ends and it leaves
        if (m_from >= 0) close(m_from);
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    const std::string& Renderer() const { return m_renderer; }   // empty when the child has no GL
    bool Frame(FrameCost& cost) {
        const char request = 'f';
        return WriteAll(m_to, &request, 1) && ReadAll(m_from, &cost, sizeof cost);
    }

private:
    pid_t m_pid = -1;
    int m_to = -1, m_from = -1;
    std::string m_renderer;
};

std::map<int, std::unique_ptr<Peer>>& Peers() {
    static std::map<int, std::unique_ptr<Peer>> peers;
    return peers;
}

void BM_Ours(benchmark::State& state) { ReferenceFrame(state); }

// Argument: LP_NUM_THREADS, or -1 for every core.
void BM_Llvmpipe(benchmark::State& state) {
    const int threads = int(state.range(0));
    auto& peer = Peers()[threads];
    if (!peer) peer = std::make_unique<Peer>(threads);
    if (peer->Renderer().empty()) {
        state.SkipWithError("OSMesa gave no llvmpipe context that draws the frame");
        return;
    }
    state.SetLabel(peer->Renderer());
    double cpu = 0;
    for (auto _ : state) {
        FrameCost cost;
        if (!peer->Frame(cost)) {
            state.SkipWithError("the drawing child ended");
            return;
        }
        state.SetIterationTime(cost.wallSeconds);
        cpu += cost.cpuSeconds;
    }
    const double frames = double(state.iterations());
    state.counters["threads"] = threads < 0 ? double(std::thread::hardware_concurrency()) : std::max(threads, 1);
    state.counters["cpu ms/frame"] = frames > 0 ? cpu * 1e3 / frames : 0;
}

// The console's table, and each run's time per frame kept for the closing line.
class Summary : public benchmark::ConsoleReporter {
public:
    Summary() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred) ms[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The mean of repetitions where there were some, else the one run.
    std::string Figure(const std::string& name) const {
        auto it = ms.find(name + "_mean");
        if (it == ms.end()) it = ms.find(name);
        if (it == ms.end()) return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.2f ms", it->second);
        return text;
    }

private:
    std::map<std::string, double> ms;
};

}  // namespace

BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Llvmpipe)->Arg(0)->Arg(-1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    Peers().clear();
    std::printf("reference frame: ours %s, llvmpipe one thread %s, llvmpipe all %u threads %s\n",
                summary.Figure("BM_Ours").c_str(), summary.Figure("BM_Llvmpipe/0/manual_time").c_str(),
                std::thread::hardware_concurrency(), summary.Figure("BM_Llvmpipe/-1/manual_time").c_str());
    return 0;
}
