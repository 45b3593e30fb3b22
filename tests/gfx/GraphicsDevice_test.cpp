/*
 * Checks how a rendering device is picked from a list of drivers, and how the picked one is
 * brought up and presented. The first two tests pass invented driver descriptions through
 * EnumerateDevices into a DeviceTable and let ChooseDevice pick a record, with no window or
 * surface involved. The DeviceInit tests run CGraphicsDevice::Init and read its results from
 * globals such as BackBuffer and D3DDevice. Drivers, desktop depth and the message box hook
 * outlive a test, so the fixture resets them. The remaining tests classify pixel layouts and
 * follow pixels from the back buffer to the window.
 */
#include "gfx/CGraphicsDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GraphicsFixture.h"
#include "gfx/DeviceTable.h"
#include "platform/Window.h"

namespace {

// The depths are bit flags that can be combined; 0 means the device renders to no listed depth.
DeviceDesc Device(const char* name, DeviceId id, bool hw, uint32_t depths = kDepth16) {
    DeviceDesc d;
    d.description = name;
    d.id = id;
    d.hardwareRasterization = hw;
    d.renderBitDepths = depths;
    return d;
}

// The modes are unsorted, hold 640 x 480 x 16 at two refresh rates and include one 8-bit mode. The
// checks on sorting, on the last match and on filtering depend on this list.
DriverDesc Primary(std::vector<DeviceDesc> devices) {
    DriverDesc d;
    d.description = "Primary";
    d.modes = {{800, 600, 16, 60}, {640, 480, 32, 60}, {640, 480, 16, 60}, {640, 480, 16, 75}, {640, 480, 8, 60}};
    d.devices = std::move(devices);
    return d;
}

// Having a GUID is what marks a driver as secondary. The description is longer than 39 characters
// so that the cut can be seen.
DriverDesc Secondary(std::vector<DeviceDesc> devices) {
    DriverDesc d = Primary(std::move(devices));
    d.description = "Second display adapter with a long description that goes past forty";
    d.hasGuid = true;
    d.guid = 7;
    return d;
}

// Takes the driver by value and clears one flag chosen by member pointer, so a case can switch off
// a single ability in line.
DriverDesc Without(DriverDesc d, bool DriverDesc::*flag) {
    d.*flag = false;
    return d;
}

// The count is of records stored, not of usable ones: a primary driver that cannot render windowed
// still stores its device, giving a count of 1 with nothing chosen.
struct ChoiceCase {
    const char* name;
    std::vector<DriverDesc> drivers;
    const char* chosen;   // null: none
    int count;
};

TEST(DeviceChoice, PreferenceOrderOverMadeUpMachines) {
    const ChoiceCase kCases[] = {
        {"TnL hardware beats plain hardware",
         {Primary({Device("tnl", DeviceId::kTnLHal, true), Device("hal", DeviceId::kHal, true),
                   Device("rgb", DeviceId::kSoftware, false)})},
         "tnl", 3},
        {"software beats the reference rasteriser",
         {Primary({Device("ref", DeviceId::kReference, false), Device("rgb", DeviceId::kSoftware, false)})}, "rgb", 2},
        {"the last of a class wins",
         {Primary({Device("hal1", DeviceId::kHal, true), Device("hal2", DeviceId::kHal, true)})}, "hal2", 2},
        {"a secondary driver is never chosen",
         {Secondary({Device("tnl2", DeviceId::kTnLHal, true)}), Primary({Device("rgb", DeviceId::kSoftware, false)})},
         "rgb", 2},
        {"a secondary driver's software devices are dropped",
         {Secondary({Device("rgb2", DeviceId::kSoftware, false)})}, nullptr, 0},
        {"a device rendering to no listed depth is dropped",
         {Primary({Device("none", DeviceId::kHal, true, 0)})}, nullptr, 0},
        {"a primary driver that cannot render windowed offers nothing",
         {Without(Primary({Device("hal", DeviceId::kHal, true)}), &DriverDesc::canRenderWindowed)}, nullptr, 1},
        {"a driver without 3D is skipped",
         {Without(Primary({Device("hal", DeviceId::kHal, true)}), &DriverDesc::has3D)}, nullptr, 0},
    };
    for (const ChoiceCase& c : kCases) {
        DeviceTable table;
        EnumerateDevices(c.drivers, 640, 480, table);
        EXPECT_EQ(table.count, c.count) << c.name;
        DeviceRecord* r = ChooseDevice(table);
        if (!c.chosen) {
            EXPECT_EQ(r, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_STREQ(r->description, c.chosen) << c.name;
        // The table keeps its choice as a pointer to one of its own records, the same one that is
        // returned.
        EXPECT_EQ(table.chosen, r) << c.name;
    }
}

TEST(DeviceChoice, RecordsKeepModesDescriptionsAndTheTableLimit) {
    DeviceTable table;
    DeviceDesc both = Device("hal", DeviceId::kHal, true, kDepth16 | kDepth32);
    EnumerateDevices({Primary({both}), Secondary({both})}, 640, 480, table);
    ASSERT_EQ(table.count, 2);
    const DeviceRecord& r = table.records[0];
    // Five modes go in and the 8-bit one drops out. The device renders to both 16 and 32 bits, so
    // depth removes no other.
    ASSERT_EQ(r.modes.size(), 4u) << "the 8-bit mode is never kept";
    EXPECT_EQ(r.modes.front().width, 640);
    EXPECT_EQ(r.modes.front().bitsPerPixel, 16) << "sorted by width, height, depth";
    EXPECT_EQ(r.fullscreenMode.refreshRate, 75) << "the last 640 x 480 x 16 mode";
    EXPECT_EQ(r.desktopCompatible, 1);
    EXPECT_STREQ(table.records[1].description, std::string(Secondary({}).description, 0, 39).c_str())
        << "a GUID driver names the record, cut to 39 characters";

    DeviceTable noMode;
    DriverDesc small = Primary({Device("hal", DeviceId::kHal, true)});
    // Only 800 x 600 is left, so nothing matches the requested 640 x 480; a depth of 0 in
    // fullscreenMode is the sign of that.
    small.modes = {{800, 600, 16, 60}};
    EnumerateDevices({small}, 640, 480, noMode);
    EXPECT_EQ(noMode.records[0].fullscreenMode.bitsPerPixel, 0);

    DeviceTable full;
    std::vector<DeviceDesc> many(25, Device("rgb", DeviceId::kSoftware, false));
    EnumerateDevices({Primary(many)}, 640, 480, full);
    EXPECT_EQ(full.count, kMaxDeviceRecords) << "devices past the 20th are never stored";
}

// Gives each test a device and collects message boxes as "caption: text", so a test can check both
// that an error was shown and that none was.
class DeviceInit : public ::testing::Test {
protected:
    void SetUp() override {
        platform::sys::SetMessageBoxHook([this](WindowHandle, const std::string& text, const std::string& caption) {
            boxes.push_back(caption + ": " + text);
        });
    }
    // Runs even when an ASSERT has ended the test early. The hook captures this fixture, so it
    // must be cleared before the fixture is destroyed; the empty driver list and the depth of 0
    // put the defaults back for the next test.
    void TearDown() override {
        device.Release();
        CGraphicsDevice::SetDriversForTests({});
        CGraphicsDevice::SetDesktopBitsForTests(0);
        platform::sys::SetMessageBoxHook({});
    }
    CGraphicsDevice device;
    std::vector<std::string> boxes;
};

TEST_F(DeviceInit, BringsUpTheBackBufferZBufferAndWholeRunStates) {
    // The first argument is the windowed flag, so 0 asks for full screen; the last check reads it
    // back from the chosen record.
    ASSERT_EQ(device.Init(0, nullptr, 640, 480), 1);
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(BackBuffer, nullptr);
    EXPECT_EQ(BackBuffer->Width(), 640);
    EXPECT_EQ(BackBuffer->Height(), 480);
    EXPECT_EQ(ScreenWidth, 640);
    EXPECT_EQ(ScreenRect.bottom, 480);
    ASSERT_NE(ZBufferSurface, nullptr);
    EXPECT_EQ(ZBufferSurface->Format(), PixelFormat::Z16);
    ASSERT_NE(D3DDevice, nullptr);
    EXPECT_EQ(D3DDevice->RenderTarget(), BackBuffer);
    EXPECT_EQ(D3DDevice->ZBuffer(), ZBufferSurface);
    platform::raster::Viewport vp = D3DDevice->GetViewport();
    EXPECT_EQ(vp.width, 640u);
    EXPECT_EQ(vp.height, 480u);
    uint32_t v = 0;
    D3DDevice->GetRenderState(platform::raster::kRsZEnable, &v);
    EXPECT_EQ(v, 1u);
    D3DDevice->GetTextureStageState(0, platform::raster::kTssAddressU, &v);
    EXPECT_EQ(v, platform::raster::kAddressClamp);
    D3DDevice->GetTextureStageState(0, platform::raster::kTssMinFilter, &v);
    EXPECT_EQ(v, platform::raster::kFilterLinear);
    D3DDevice->GetTextureStageState(0, platform::raster::kTssMagFilter, &v);
    EXPECT_EQ(v, platform::raster::kFilterLinear);
    EXPECT_EQ(DisplayPixelFormat, kPixelRgb565);
    EXPECT_EQ(TexturePixelFormat, kPixelRgb565);
    EXPECT_EQ(DeviceTableHandle->chosen->windowed, 0);
}

TEST_F(DeviceInit, AnEightBitDesktopIsRefusedBeforeAnythingIsMade) {
    CGraphicsDevice::SetDesktopBitsForTests(8);
    EXPECT_EQ(device.Init(0, nullptr, 640, 480), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Init Error: 16 Bit 이상...");
    // Null surfaces show that the desktop depth is tested before any surface is created.
    EXPECT_EQ(BackBuffer, nullptr);
    EXPECT_EQ(PrimarySurface, nullptr);
    device.Release();
    device.Release();   // a second release of nothing is harmless
}

TEST_F(DeviceInit, NoUsableDeviceFailsSilently) {
    // The hardware device belongs to a secondary driver, so it is listed but never chosen. Unlike
    // the 8-bit desktop, this failure shows no message box.
    CGraphicsDevice::SetDriversForTests({Secondary({Device("tnl", DeviceId::kTnLHal, true)})});
    EXPECT_EQ(device.Init(0, nullptr, 640, 480), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(D3DDevice, nullptr);
}

TEST_F(DeviceInit, FullScreenWithoutTheScreenModeFails) {
    DriverDesc d = Primary({Device("rgb", DeviceId::kSoftware, false)});
    // Without a 640 x 480 mode the device can still be chosen, but full screen has nothing to
    // switch to. The same driver then succeeds with the windowed flag set.
    d.modes = {{800, 600, 16, 60}};
    CGraphicsDevice::SetDriversForTests({d});
    EXPECT_EQ(device.Init(0, nullptr, 640, 480), 0);
    device.Release();
    EXPECT_EQ(device.Init(1, nullptr, 640, 480), 1) << "a window needs no display mode";
}

TEST_F(DeviceInit, ADeviceWithoutNeedOfAZBufferGetsNoneButEverythingElse) {
    DeviceDesc d = Device("hal", DeviceId::kHal, true);
    // With this flag Init makes no z-buffer. The checks below make sure that the steps after that
    // one, pixel formats and texture filters, are still carried out.
    d.zBufferlessHsr = true;
    CGraphicsDevice::SetDriversForTests({Primary({d})});
    // Set to a different format first, so that finding 565 afterwards proves Init wrote it and is
    // not a value left by an earlier test.
    TexturePixelFormat = kPixelRgb555;
    ASSERT_EQ(device.Init(0, nullptr, 640, 480), 1);
    EXPECT_EQ(ZBufferSurface, nullptr);
    EXPECT_EQ(TexturePixelFormat, kPixelRgb565);
    uint32_t v = 0;
    D3DDevice->GetTextureStageState(0, platform::raster::kTssMinFilter, &v);
    EXPECT_EQ(v, platform::raster::kFilterLinear);
}

TEST_F(DeviceInit, FullScreenIsTheWindowsStateNeverADisplayMode) {
    // Window classes and windows are global to the platform layer, so they are cleared before and
    // after this test.
    platform::window::ResetForTests();
    ASSERT_TRUE(platform::window::RegisterClass("gfx test", [](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
        return platform::window::DefWindowProc(w, m, wp, lp);
    }));
    WindowHandle w = platform::window::CreateWindow("gfx test", "gfx test", 0, 0, 640, 480);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(device.Init(0, w, 640, 480), 1);
    EXPECT_TRUE(platform::window::IsFullscreen(w));
    device.Release();
    // The same window was full screen a moment ago, so this also shows that the state is undone
    // and not merely left unset.
    ASSERT_EQ(device.Init(1, w, 640, 480), 1);
    EXPECT_FALSE(platform::window::IsFullscreen(w)) << "client.ini can ask for a window";
    device.Release();
    platform::window::ResetForTests();
}

TEST(PixelFormatCodes, ClassifyEachLayout) {
    struct Case { PixelFormat format; uint8_t code; };
    // ARGB4444 has 16 bits but neither the 555 nor the 565 layout, so it falls into the code for
    // other 16-bit formats.
    const Case kCases[] = {{PixelFormat::RGB555, kPixelRgb555}, {PixelFormat::RGB565, kPixelRgb565},
                           {PixelFormat::ARGB4444, kPixelOther16}, {PixelFormat::ARGB8888, kPixelBits32}};
    for (const Case& c : kCases) {
        auto s = Surface::Create(2, 2, c.format);
        EXPECT_EQ(CGraphicsDevice::GetPixelFormatCode(s.get()), c.code) << int(c.format);
    }
    // The depth and colour masks are passed directly here, which covers 24 and 8 bits without
    // needing a surface.
    EXPECT_EQ(ClassifyPixelFormat(24, 0xFF0000, 0xFF00, 0xFF), kPixelBits24);
    EXPECT_EQ(ClassifyPixelFormat(8, 0, 0, 0), kPixelOther);
}

class Presenting : public GraphicsFixture {};

TEST_F(Presenting, TheBackBufferReachesTheWindowInBothModes) {
    platform::window::KeepLastFrame(true);
    for (int windowed : {0, 1}) {
        // The device is released at the top of each round, so that every mode starts from a fresh
        // Init and not from the previous round's surfaces.
        device.Release();
        ASSERT_EQ(device.Init(windowed, nullptr, 640, 480), 1);
        Fill(BackBuffer, 0x1234);
        // The last pixel gets its own colour. Together with the first one it would show a copy
        // that is shifted or stops short.
        Put(BackBuffer, 639, 479, 0xF800);
        // The counter runs on across presents, so the test compares it with its value just before
        // the call.
        uint64_t before = platform::window::PresentCount();
        PresentBackBuffer();
        EXPECT_EQ(platform::window::PresentCount(), before + 1) << windowed;
        ASSERT_EQ(platform::window::LastFrameWidth(), 640);
        const auto& frame = platform::window::LastFrame();
        ASSERT_EQ(frame.size(), 640u * 480u);
        EXPECT_EQ(frame[0], 0x1234) << windowed;
        EXPECT_EQ(frame.back(), 0xF800) << windowed;
        if (windowed) {
            EXPECT_EQ(Px(PrimarySurface, 639, 479), 0xF800u) << "the window blits onto the primary";
        }
    }
    platform::window::KeepLastFrame(false);
}

}  // namespace
