/*
 * Turns descriptions of display drivers into a bounded table of usable 3D devices and picks one of
 * them. EnumerateDevices adds a record for a device that passes its filters and has a mode it can
 * render to; ChooseDevice then ranks the records by class. The pick is a pointer into the table's
 * own array, so the table must outlive it. PlatformDrivers supplies the input for a single
 * software device.
 */
#include "gfx/DeviceTable.h"

#include <algorithm>
#include <cstring>
#include <tuple>


namespace {

void CopyDescription(char (&out)[40], const std::string& text) {
    size_t n = std::min<size_t>(text.size(), sizeof out - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

bool RendersTo(const DeviceDesc& d, int bits) {
    return (bits == 32 && (d.renderBitDepths & kDepth32)) || (bits == 24 && (d.renderBitDepths & kDepth24)) ||
           (bits == 16 && (d.renderBitDepths & kDepth16));
}

// A lower class is preferred. The hardware flag is tested before the identifier, so a hardware
// record marked kReference still ranks 1.
int ClassOf(const DeviceRecord& r) {
    if (r.hardware && r.deviceGuid == DeviceId::kTnLHal) return 0;
    if (r.hardware) return 1;
    if (r.deviceGuid != DeviceId::kReference) return 2;
    return 3;
}

}  // namespace

// Appends from table.count on without resetting it, so a second call adds to the records of the
// first.
void EnumerateDevices(const std::vector<DriverDesc>& drivers, int screenWidth, int screenHeight, DeviceTable& table) {
    for (const DriverDesc& driver : drivers) {
        if (!driver.creatable || !driver.has3D) continue;
        int32_t desktopCompatible = (!driver.hasGuid && driver.canRenderWindowed) ? 1 : 0;
        std::vector<DisplayMode> modes = driver.modes;
        // Stable, so modes that differ only in refresh rate keep the driver's order.
        std::stable_sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
            return std::tie(a.width, a.height, a.bitsPerPixel) < std::tie(b.width, b.height, b.bitsPerPixel);
        });
        for (const DeviceDesc& device : driver.devices) {
            if (table.count >= kMaxDeviceRecords) return;   // the table holds 20 and no more
            // A device without hardware rasterization is taken from the primary driver only.
            if (!device.hardwareRasterization && driver.hasGuid) continue;
            DeviceRecord r;
            CopyDescription(r.description, driver.hasGuid ? driver.description : device.description);
            r.deviceGuid = device.id;
            r.deviceDesc = device;
            r.hardware = device.hardwareRasterization ? 1 : 0;
            r.driverHasGuid = driver.hasGuid;
            r.driverGuid = driver.guid;
            r.desktopCompatible = desktopCompatible;
            for (const DisplayMode& m : modes)
                if (RendersTo(device, m.bitsPerPixel)) r.modes.push_back(m);
            // Dropped before count moves on, so it uses up no slot.
            if (r.modes.empty()) continue;
            // The last match wins: with 640 x 480 x 16 listed at 60 and then 75, fullscreenMode
            // gets 75.
            for (const DisplayMode& m : r.modes)
                if (m.width == screenWidth && m.height == screenHeight && m.bitsPerPixel == 16) r.fullscreenMode = m;
            r.windowed = desktopCompatible;
            table.records[table.count++] = std::move(r);
        }
    }
}

DeviceRecord* ChooseDevice(DeviceTable& table) {
    DeviceRecord* best = nullptr;
    for (int i = 0; i < table.count; ++i) {
        DeviceRecord& r = table.records[i];
        if (!r.desktopCompatible) continue;
        // The <= lets a later record of equal class replace the earlier: classes 2, 1, 1 choose
        // the third.
        if (!best || ClassOf(r) <= ClassOf(*best)) best = &r;
    }
    table.chosen = best;
    return best;
}

std::vector<DriverDesc> PlatformDrivers() {
    DriverDesc primary;
    primary.description = "Primary Display Driver";
    // The picture is always 640 x 480 x 16, scaled onto whatever the desktop shows.
    primary.modes = {{640, 480, 16, 60}};
    DeviceDesc software;
    software.description = "Orven Software Rasterizer";
    software.id = DeviceId::kSoftware;
    software.renderBitDepths = kDepth16;
    primary.devices.push_back(software);
    return {primary};
}
