// The device watch and the loopback choice on Windows code paths under Wine,
// whose PulseAudio driver reaches the tests' headless PipeWire with two
// outputs (apparatenwacht.sh adds the second).
//
// Wine's MMDevice API calls a registered listener only when the default
// device changes, and it takes that change from its driver's registry key
// (HKCU\Software\Wine\Drivers\winepulse.drv, "DefaultOutput", an endpoint ID),
// which the default endpoint follows as well. Devices that come and go it
// never reports: the listener's other methods are called here directly.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <mmdeviceapi.h>
#include <windows.h>
// The property keys are defined here, where the test reads them.
#include <initguid.h>

#include <functiondiscoverykeys_devpkey.h>

#include "audio/audiodraad.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/platform.h"
#include "audio/terugluisteren.h"
#include "audio/windows_apparatenwacht.h"
#include "steun/wacht.h"

namespace {

const wchar_t* const DRIVERSLEUTEL = L"Software\\Wine\\Drivers\\winepulse.drv";

// What a listener passed on, in order.
struct Meldingen {
    std::vector<Apparaatwijziging> lijst;
    std::function<void(Apparaatwijziging)> ontvanger()
    {
        return [this](Apparaatwijziging w) { lijst.push_back(w); };
    }
};

TEST(Apparatenmelder, EachNotificationBecomesTheRightChange)
{
    using W = Apparaatwijziging;
    const PROPERTYKEY naam = PKEY_Device_FriendlyName;
    // PKEY_AudioEngine_DeviceFormat, and another key of the same set.
    const PROPERTYKEY formaat{{0xf19f064d, 0x082c, 0x4e27, {0xbc, 0x73, 0x68, 0x82, 0xa1, 0xbb, 0x8e, 0x4c}}, 0};
    const PROPERTYKEY ander{{0xf19f064d, 0x082c, 0x4e27, {0xbc, 0x73, 0x68, 0x82, 0xa1, 0xbb, 0x8e, 0x4c}}, 1};
    const struct {
        const char* wat;
        std::function<HRESULT(IMMNotificationClient&)> roep;
        std::vector<W> verwacht;
    } gevallen[] = {
        {"added", [](auto& m) { return m.OnDeviceAdded(L"{0.0.0.00000000}.{a}"); }, {W::lijst}},
        {"removed", [](auto& m) { return m.OnDeviceRemoved(L"{0.0.0.00000000}.{a}"); }, {W::lijst}},
        {"unplugged", [](auto& m) { return m.OnDeviceStateChanged(L"x", DEVICE_STATE_UNPLUGGED); }, {W::lijst}},
        {"active", [](auto& m) { return m.OnDeviceStateChanged(L"x", DEVICE_STATE_ACTIVE); }, {W::lijst}},
        {"default media output",
         [](auto& m) { return m.OnDefaultDeviceChanged(eRender, eMultimedia, L"x"); },
         {W::standaarduitgang}},
        {"no output left",
         [](auto& m) { return m.OnDefaultDeviceChanged(eRender, eMultimedia, nullptr); },
         {W::standaarduitgang}},
        // The same change told for the other roles, and inputs: nothing more.
        {"console role", [](auto& m) { return m.OnDefaultDeviceChanged(eRender, eConsole, L"x"); }, {}},
        {"communications role", [](auto& m) { return m.OnDefaultDeviceChanged(eRender, eCommunications, L"x"); }, {}},
        {"default input", [](auto& m) { return m.OnDefaultDeviceChanged(eCapture, eMultimedia, L"x"); }, {}},
        {"renamed", [naam](auto& m) { return m.OnPropertyValueChanged(L"x", naam); }, {}},
        // A new format of the engine: PortAudio's rate and channels are out of date.
        {"device format", [formaat](auto& m) { return m.OnPropertyValueChanged(L"x", formaat); }, {W::lijst}},
        {"other engine key", [ander](auto& m) { return m.OnPropertyValueChanged(L"x", ander); }, {}},
    };
    for (const auto& g : gevallen) {
        Meldingen gehoord;
        auto* melder = new Apparatenmelder(gehoord.ontvanger());
        EXPECT_EQ(g.roep(*melder), S_OK) << g.wat;
        EXPECT_EQ(gehoord.lijst, g.verwacht) << g.wat;
        // Once silenced it passes nothing on, whatever comes.
        melder->zwijg();
        g.roep(*melder);
        EXPECT_EQ(gehoord.lijst, g.verwacht) << g.wat << ", silenced";
        EXPECT_EQ(melder->Release(), 0u);
    }
}

TEST(Apparatenmelder, AnswersAsACOMObject)
{
    auto* melder = new Apparatenmelder([](Apparaatwijziging) {});
    void* als = nullptr;
    ASSERT_EQ(melder->QueryInterface(__uuidof(IMMNotificationClient), &als), S_OK);
    EXPECT_EQ(als, static_cast<IMMNotificationClient*>(melder));
    ASSERT_EQ(melder->QueryInterface(__uuidof(IUnknown), &als), S_OK);
    EXPECT_EQ(melder->QueryInterface(__uuidof(IMMDeviceEnumerator), &als), E_NOINTERFACE);
    EXPECT_EQ(als, nullptr);
    EXPECT_EQ(melder->QueryInterface(__uuidof(IUnknown), nullptr), E_POINTER);
    EXPECT_EQ(melder->Release(), 2u);
    EXPECT_EQ(melder->Release(), 1u);
    EXPECT_EQ(melder->Release(), 0u);
}

// An output endpoint: its ID and the name PortAudio gives it.
struct Uitgang {
    std::wstring id;
    std::string naam;
};

std::string utf8(const wchar_t* w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

std::vector<Uitgang> uitgangen()
{
    std::vector<Uitgang> lijst;
    IMMDeviceEnumerator* opsommer = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(&opsommer))))
        return lijst;
    IMMDeviceCollection* alle = nullptr;
    UINT aantal = 0;
    if (SUCCEEDED(opsommer->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, &alle)) &&
        SUCCEEDED(alle->GetCount(&aantal))) {
        for (UINT i = 0; i < aantal; ++i) {
            IMMDevice* d = nullptr;
            IPropertyStore* eigenschappen = nullptr;
            LPWSTR id = nullptr;
            PROPVARIANT naam;
            PropVariantInit(&naam);
            if (SUCCEEDED(alle->Item(i, &d)) && SUCCEEDED(d->GetId(&id)) &&
                SUCCEEDED(d->OpenPropertyStore(STGM_READ, &eigenschappen)) &&
                SUCCEEDED(eigenschappen->GetValue(PKEY_Device_FriendlyName, &naam)) && naam.vt == VT_LPWSTR)
                lijst.push_back({id, utf8(naam.pwszVal)});
            PropVariantClear(&naam);
            CoTaskMemFree(id);
            if (eigenschappen) eigenschappen->Release();
            if (d) d->Release();
        }
    }
    if (alle) alle->Release();
    opsommer->Release();
    return lijst;
}

void zet_standaard(const std::wstring& id)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, DRIVERSLEUTEL, L"DefaultOutput", REG_SZ, id.c_str(),
                    static_cast<DWORD>((id.size() + 1) * sizeof(wchar_t)));
}

// A watch that counts the default output's changes.
struct Teller {
    std::shared_ptr<std::atomic<int>> keren = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<Apparatenwacht> wacht = bewaak_apparaten([k = keren](Apparaatwijziging w) {
        if (w == Apparaatwijziging::standaarduitgang) ++*k;
    });
};

class Wacht : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(start_geluidsbibliotheek()); }
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        lijst = uitgangen();
        ASSERT_GE(lijst.size(), 2u) << "apparatenwacht.sh adds a second output";
    }
    void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, DRIVERSLEUTEL, L"DefaultOutput"); }

    // Makes output `i` the default and waits until the watch of `t` has heard
    // it. Wine's notification thread reads the key once before it starts to
    // watch it, so a change made before that is not told: it is made again.
    bool wordt_standaard(std::size_t i, Teller& t)
    {
        for (int poging = 0; poging < 10; ++poging) {
            const int voor = t.keren->load();
            if (poging > 0) RegDeleteKeyValueW(HKEY_CURRENT_USER, DRIVERSLEUTEL, L"DefaultOutput");
            zet_standaard(lijst[i].id);
            if (wacht_tot([&] { return t.keren->load() > voor; }, 2.0)) return true;
        }
        return false;
    }

    // What --loopback opens for a WASAPI input, asked on the audio thread as the open asks it.
    std::string gemeten_voor_ingang()
    {
        std::string naam;
        audiodraad::doe_en_wacht(
            [&] {
                const Terugluisteren terug;
                for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
                    const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
                    const std::string n = d->name;
                    if (Pa_GetHostApiInfo(d->hostApi)->type != paWASAPI || d->maxInputChannels <= 0 ||
                        n.find("[Loopback]") != n.npos)
                        continue;
                    naam = Pa_GetDeviceInfo(terug.te_openen(i, Keuzegrond::start))->name;
                    return;
                }
            },
            -1);
        return naam;
    }

    std::vector<Uitgang> lijst;
};

// Registered with the system, the watch hears the default output change, and
// the next open under --loopback measures the new default without PortAudio
// being started again; once destroyed it hears nothing more.
TEST_F(Wacht, FollowsTheDefaultOutputAndEndsCleanly)
{
    auto t = std::make_unique<Teller>();
    ASSERT_NE(t->wacht, nullptr);
    for (std::size_t i : {std::size_t{1}, std::size_t{0}, std::size_t{1}}) {
        ASSERT_TRUE(wordt_standaard(i, *t)) << lijst[i].naam;
        EXPECT_EQ(gemeten_voor_ingang(), lijst[i].naam + " [Loopback]");
    }

    // Unregistered on destruction: another watch still hears the next change,
    // this one not. Once destroyed, no call is under way or to come.
    const auto keren = t->keren;
    t->wacht.reset();
    const int gehoord = keren->load();
    Teller getuige;
    ASSERT_NE(getuige.wacht, nullptr);
    ASSERT_TRUE(wordt_standaard(0, getuige));
    EXPECT_EQ(keren->load(), gehoord);
}

// The silence for a loopback device plays on the WASAPI output device of its
// own endpoint, whichever output is the default, also without --loopback (a
// loopback entry chosen from the list); no other device needs one.
TEST_F(Wacht, LoopbackDeviceKeepsItsOwnEndpointPlaying)
{
    struct Paar {
        std::string opname, uitgang;
        bool wasapi_uitgang = false;
    };
    std::vector<Paar> paren;
    audiodraad::doe_en_wacht(
        [&] {
            for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
                const int u = stille_uitgang_voor(i);
                const PaDeviceInfo* uitgang = u < 0 ? nullptr : Pa_GetDeviceInfo(u);
                paren.push_back({Pa_GetDeviceInfo(i)->name, uitgang ? uitgang->name : "",
                                 uitgang && uitgang->maxOutputChannels > 0 &&
                                     Pa_GetHostApiInfo(uitgang->hostApi)->type == paWASAPI});
            }
        },
        -1);
    int terugluister = 0;
    for (const Paar& p : paren) {
        const auto lus = p.opname.find(" [Loopback]");
        if (lus == p.opname.npos) {
            EXPECT_EQ(p.uitgang, "") << p.opname;
            continue;
        }
        ++terugluister;
        EXPECT_EQ(p.uitgang, p.opname.substr(0, lus));
        EXPECT_TRUE(p.wasapi_uitgang) << p.opname;
    }
    EXPECT_EQ(terugluister, static_cast<int>(lijst.size()));
}

} // namespace
