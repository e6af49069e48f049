#include "audio/windows_apparatenwacht.h"

#include <memory>
#include <thread>

#include <objbase.h>

Apparatenmelder::Apparatenmelder(std::function<void(Apparaatwijziging)> gemeld) : gemeld(std::move(gemeld)) {}

void Apparatenmelder::meld(Apparaatwijziging w)
{
    // Sequentially consistent, both here and in zwijg(): either zwijg() sees
    // this call under way and waits for it, or this call sees the silence.
    bezig.fetch_add(1);
    if (!gezwegen.load()) gemeld(w);
    bezig.fetch_sub(1);
}

void Apparatenmelder::zwijg()
{
    gezwegen.store(true);
    // A call under way only queues work: it ends within moments.
    while (bezig.load() != 0)
        std::this_thread::yield();
}

HRESULT STDMETHODCALLTYPE Apparatenmelder::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IMMNotificationClient)) {
        *object = static_cast<IMMNotificationClient*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE Apparatenmelder::AddRef() { return tellen.fetch_add(1) + 1; }

ULONG STDMETHODCALLTYPE Apparatenmelder::Release()
{
    const ULONG over = tellen.fetch_sub(1) - 1;
    if (over == 0) delete this;
    return over;
}

HRESULT STDMETHODCALLTYPE Apparatenmelder::OnDeviceStateChanged(LPCWSTR, DWORD)
{
    meld(Apparaatwijziging::lijst);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Apparatenmelder::OnDeviceAdded(LPCWSTR)
{
    meld(Apparaatwijziging::lijst);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Apparatenmelder::OnDeviceRemoved(LPCWSTR)
{
    meld(Apparaatwijziging::lijst);
    return S_OK;
}

// The system tells a new default once per role. PortAudio and the loopback
// choice take the default output for media (eMultimedia), so that role
// alone counts; changing the default in the sound settings changes it too.
HRESULT STDMETHODCALLTYPE Apparatenmelder::OnDefaultDeviceChanged(EDataFlow richting, ERole rol, LPCWSTR)
{
    if (richting == eRender && rol == eMultimedia) meld(Apparaatwijziging::standaarduitgang);
    return S_OK;
}

// A new format of the audio engine (the user picked another default format,
// or a driver changed it) invalidates the streams of the endpoint, and
// PortAudio keeps the old rate and channel count until the list is read
// again: to the meter it is a change of the list.
HRESULT STDMETHODCALLTYPE Apparatenmelder::OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY sleutel)
{
    if (is_apparaatformaat(sleutel)) meld(Apparaatwijziging::lijst);
    return S_OK;
}

bool is_apparaatformaat(const PROPERTYKEY& sleutel)
{
    // PKEY_AudioEngine_DeviceFormat, spelled out: the header only declares it.
    constexpr GUID formaat{0xf19f064d, 0x082c, 0x4e27, {0xbc, 0x73, 0x68, 0x82, 0xa1, 0xbb, 0x8e, 0x4c}};
    return sleutel.fmtid == formaat && sleutel.pid == 0;
}

namespace {

// The multi-threaded apartment kept alive for the process, so that COM
// serves any thread of it, whether it set up COM or not.
class Apartement {
public:
    Apartement() { heeft = SUCCEEDED(CoIncrementMTAUsage(&sleutel)); }
    ~Apartement()
    {
        if (heeft) CoDecrementMTAUsage(sleutel);
    }
    Apartement(const Apartement&) = delete;
    Apartement& operator=(const Apartement&) = delete;

private:
    CO_MTA_USAGE_COOKIE sleutel = nullptr;
    bool heeft = false;
};

class WindowsApparatenwacht final : public Apparatenwacht {
public:
    WindowsApparatenwacht(std::unique_ptr<Apartement> apartement, IMMDeviceEnumerator* opsommer,
                          Apparatenmelder* melder)
        : apartement(std::move(apartement)), opsommer(opsommer), melder(melder)
    {
    }
    // Unregistered first, as the MMDevice API asks before the listener goes.
    ~WindowsApparatenwacht() override
    {
        opsommer->UnregisterEndpointNotificationCallback(melder);
        melder->zwijg();
        melder->Release();
        opsommer->Release();
    }
    WindowsApparatenwacht(const WindowsApparatenwacht&) = delete;
    WindowsApparatenwacht& operator=(const WindowsApparatenwacht&) = delete;

private:
    const std::unique_ptr<Apartement> apartement; // outlives the COM objects below
    IMMDeviceEnumerator* const opsommer;
    Apparatenmelder* const melder;
};

} // namespace

// Null when the system offers no endpoint notifications.
std::unique_ptr<Apparatenwacht> bewaak_apparaten(std::function<void(Apparaatwijziging)> gemeld)
{
    auto apartement = std::make_unique<Apartement>();
    IMMDeviceEnumerator* opsommer = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(&opsommer))))
        return nullptr;
    auto* melder = new Apparatenmelder(std::move(gemeld));
    if (FAILED(opsommer->RegisterEndpointNotificationCallback(melder))) {
        melder->Release();
        opsommer->Release();
        return nullptr;
    }
    return std::make_unique<WindowsApparatenwacht>(std::move(apartement), opsommer, melder);
}
