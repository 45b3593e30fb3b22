#pragma once
// Enumeration and choice of the 3D device, kept as plain functions over a description of the
// drivers so that any machine can be described to them. The platform layer reports one primary
// display driver with one software device (PlatformDrivers).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The device identifiers the choice tells apart.
enum class DeviceId : uint8_t { kTnLHal, kHal, kSoftware, kReference };

// Render bit depths of a device.
constexpr uint32_t kDepth16 = 0x400, kDepth24 = 0x200, kDepth32 = 0x100;

struct DisplayMode {
    int width = 0, height = 0, bitsPerPixel = 0, refreshRate = 0;
};

struct DeviceDesc {
    std::string description;
    DeviceId id = DeviceId::kSoftware;
    bool hardwareRasterization = false;
    uint32_t renderBitDepths = kDepth16;
    bool zBufferlessHsr = false;             // needs no z-buffer
    std::vector<int> zBufferDepths{16};      // z-buffer formats in the order offered
};

struct DriverDesc {
    std::string description;
    bool hasGuid = false;                    // false: the primary display driver
    int guid = 0;
    bool creatable = true;                   // its DirectDraw object can be made
    bool has3D = true;                       // Direct3D can be had from it
    bool canRenderWindowed = true;
    std::vector<DisplayMode> modes;
    std::vector<DeviceDesc> devices;
};

struct DeviceRecord {
    char description[40] = {};
    DeviceId deviceGuid = DeviceId::kSoftware;
    DeviceDesc deviceDesc;
    int32_t hardware = 0;
    bool driverHasGuid = false;
    int driverGuid = 0;
    DisplayMode fullscreenMode;              // 0 bits when the device has no mode of the screen's size
    int32_t windowed = 0;
    std::vector<DisplayMode> modes;          // the driver's modes this device renders to
    int32_t desktopCompatible = 0;
};

constexpr int kMaxDeviceRecords = 20;

struct DeviceTable {
    std::array<DeviceRecord, kMaxDeviceRecords> records;
    int count = 0;
    DeviceRecord* chosen = nullptr;
};

// Fills the table from the drivers as DirectDraw and Direct3D would have listed them; devices past
// the 20th are dropped.
void EnumerateDevices(const std::vector<DriverDesc>& drivers, int screenWidth, int screenHeight, DeviceTable& table);
// The preferred desktop-compatible record: TnL hardware, other hardware, software, reference; the
// last enumerated within a class. Null when none qualifies.
DeviceRecord* ChooseDevice(DeviceTable& table);
// What our platform layer offers.
std::vector<DriverDesc> PlatformDrivers();
