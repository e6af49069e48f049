// The device watch on Windows: the endpoint notifications of the MMDevice API
// (IMMDeviceEnumerator::RegisterEndpointNotificationCallback).
#pragma once

#include <atomic>
#include <functional>

#include <mmdeviceapi.h>

#include "audio/platform.h"

// Whether a changed property is the format of an endpoint's audio engine
// (PKEY_AudioEngine_DeviceFormat).
bool is_apparaatformaat(const PROPERTYKEY& sleutel);

// What the system calls on a thread of its own for every change of its audio
// endpoints. Its methods never block, never wait and never call the MMDevice
// API: each only passes the change on to `gemeld`, which queues work.
class Apparatenmelder final : public IMMNotificationClient {
public:
    explicit Apparatenmelder(std::function<void(Apparaatwijziging)> gemeld);

    // Once it returns, no call of `gemeld` is under way or to come. Call it
    // only after the notifications were unregistered, and never from a notification.
    void zwijg();

    // IUnknown. The count starts at 1, held by whoever made it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IMMNotificationClient: a device that came, went or changed its state,
    // and a new format of a device's audio engine, change the list; a new
    // default output for media changes what --loopback measures; the rest
    // says nothing the meter uses.
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR id, DWORD toestand) override;
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR id) override;
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR id) override;
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow richting, ERole rol, LPCWSTR id) override;
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR id, const PROPERTYKEY sleutel) override;

private:
    ~Apparatenmelder() = default;
    void meld(Apparaatwijziging w);

    std::atomic<ULONG> tellen{1};
    std::atomic<int> bezig{0};
    std::atomic<bool> gezwegen{false};
    const std::function<void(Apparaatwijziging)> gemeld;
};
