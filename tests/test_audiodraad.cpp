// The audio thread: one thread for every task, in the order given, with COM
// set up on Windows; a caller that waits for it waits no longer than it says.
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <objbase.h>
#endif

#include "audio/audiodraad.h"

namespace {

TEST(Audiodraad, EenDraadVoorAlleTakenOpVolgorde)
{
    auto gezien = std::make_shared<std::vector<std::pair<int, std::thread::id>>>();
    for (int i = 0; i < 20; ++i)
        audiodraad::doe([gezien, i] { gezien->emplace_back(i, std::this_thread::get_id()); });
    bool binnen = false;
    bool genest = false;
    ASSERT_TRUE(audiodraad::doe_en_wacht(
        [&] {
            binnen = audiodraad::hier();
            // A task that asks the audio thread for more runs it at once
            // instead of waiting for itself.
            genest = audiodraad::doe_en_wacht([] {}, 0.0);
        },
        -1));
    EXPECT_TRUE(binnen);
    EXPECT_TRUE(genest);
    EXPECT_FALSE(audiodraad::hier());

    ASSERT_EQ(gezien->size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ((*gezien)[i].first, i);
        EXPECT_EQ((*gezien)[i].second, gezien->front().second);
    }
    EXPECT_NE(gezien->front().second, std::this_thread::get_id());
}

TEST(Audiodraad, WachtNietLangerDanGevraagdOpEenTaakDieHangt)
{
    auto los = std::make_shared<std::atomic<bool>>(false);
    audiodraad::doe([los] { los->wait(false); });
    auto gedaan = std::make_shared<std::atomic<bool>>(false);
    EXPECT_FALSE(audiodraad::doe_en_wacht([gedaan] { gedaan->store(true); }, 0.1));
    EXPECT_FALSE(gedaan->load());

    // Once the hung task returns, the one given up on runs all the same.
    los->store(true);
    los->notify_one();
    EXPECT_TRUE(audiodraad::doe_en_wacht([] {}, -1));
    EXPECT_TRUE(gedaan->load());
}

#ifdef _WIN32
// WASAPI's objects refuse a thread without COM on real Windows.
TEST(Audiodraad, HeeftCom)
{
    HRESULT uitkomst = E_FAIL;
    APTTYPE soort{};
    APTTYPEQUALIFIER nader{};
    ASSERT_TRUE(audiodraad::doe_en_wacht([&] { uitkomst = CoGetApartmentType(&soort, &nader); }, -1));
    EXPECT_EQ(uitkomst, S_OK);
    EXPECT_EQ(soort, APTTYPE_MTA);
}
#endif

} // namespace
