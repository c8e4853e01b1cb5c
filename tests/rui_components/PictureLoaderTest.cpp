/*
 * Covers the background picture loader from two sides. First, a control asks for frames with
 * requestPictures, and the loader must decode them on its own thread from files already named in
 * the request. FileAskingControl counts every pictureFile call made off the message thread to show
 * the loader never calls back. Second, a PictureLoader driven directly through ask, start,
 * takeDelivered and stop is made to hang on a file that never completes. The test checks that stop
 * gives up after a bounded wait and that pictures handed over before the hang survive.
 */
#include "SkinFixture.h"

#include "rui_components/ResizableImageComponent.h"

#include <gtest/gtest.h>

#include "support/StalledFile.h"

#include <atomic>

namespace
{
/** A control whose pictures are a fixture sequence, and which records every
    thread that asks it for a picture file. */
class FileAskingControl final : public ResizableImageComponent
{
public:
    FileAskingControl (GuiXmlParser& layoutParser, juce::File folderOfFrames)
        : ResizableImageComponent ("c", layoutParser, nullptr), folder (std::move (folderOfFrames))
    {
    }

    // The counter is atomic and mutable because this const method may be called from the loader
    // thread. Frame n maps to n.png under 200 or 100.
    juce::File pictureFile (int frame, bool twoX) const override
    {
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++askedOffTheMessageThread;

        return folder.getChildFile (twoX ? "200" : "100").getChildFile (juce::String (frame) + ".png");
    }

    juce::File folder;
    mutable std::atomic<int> askedOffTheMessageThread { 0 };
};

GuiXmlParser pictureLoaderParser()
{
    return ruitest::parserFor ("<mainNode><uiControl name=\"c\" x=\"0\" y=\"0\"/></mainNode>");
}
} // namespace

TEST (PictureLoader, TheRequestCarriesItsFilesSoTheLoaderAsksNothingOfTheControl)
{
    ruitest::SkinFixture skin;
    skin.writeSequence ("Images/Knobs/K", 3, 20, 20);
    auto parser = pictureLoaderParser();
    FileAskingControl control (parser, skin.root().getChildFile ("Images/Knobs/K"));

    control.requestPictures (false, { 1, 2, 3 });
    ASSERT_TRUE (ruitest::pumpUntil ([&] { return ! control.isLoading(); })) << "the loader did not finish";

    EXPECT_EQ (control.askedOffTheMessageThread.load(), 0);

    // The fixture's file n.png holds frameColour (n - 1), and this control maps frame n straight
    // to n.png, so frame n shows colour n - 1.
    for (const auto frame : { 1, 2, 3 })
        EXPECT_EQ (control.images.images1x[frame].getPixelAt (0, 0), ruitest::frameColour (frame - 1, false)) << "frame " << frame;
}

TEST (PictureLoader, WaitsForAStuckThreadOnlyABoundedTimeAndKeepsWhatItDelivered)
{
    ruitest::SkinFixture skin;
    skin.writeSequence ("Images/Knobs/K", 1, 20, 20);
    const auto good = skin.root().getChildFile ("Images/Knobs/K/100/1.png");
    juce::MemoryBlock header;
    ASSERT_TRUE (good.loadFileAsData (header));

    // Frame 2's file gives the first bytes of a picture's signature, then
    // nothing more: the decoder waits for the rest.
    testsupport::StalledFile stalled (skin.root().getChildFile ("stalled.png"));
    ASSERT_TRUE (stalled.created && stalled.holdOpenWith (header.getData(), 2));

    PictureLoader loader ("stalled loader");
    loader.ask ({ false, { { 1, good }, { 2, stalled.file } } });
    loader.start();

    std::vector<PictureHandOver::Loaded> delivered;
    // Deliveries are collected while waiting, until frame 1 has arrived and the loader has begun
    // reading the stalled file.
    ASSERT_TRUE (ruitest::pumpUntil ([&] {
        for (auto& loaded : loader.takeDelivered())
            delivered.push_back (loaded);
        return ! delivered.empty() && stalled.hasBeenRead();
    })) << "the thread never reached frame 2";

    const auto started = juce::Time::getMillisecondCounterHiRes();
    // stop waits at most 300 ms and is expected to report that the thread did not end.
    const auto ended = loader.stop (300);
    const auto waitedMs = juce::Time::getMillisecondCounterHiRes() - started;
    // Released only after the wait has been measured, so the hang lasts through stop.
    stalled.release();

    EXPECT_FALSE (ended) << "the thread was not stuck: nothing was tested";
    EXPECT_LT (waitedMs, 2000.0) << "the wait for the thread has no bound";
    EXPECT_FALSE (loader.isRunning());
    ASSERT_EQ (delivered.size(), 1u);
    EXPECT_EQ (delivered.front().picture.getPixelAt (0, 0), ruitest::frameColour (0, false)) << "the file of frame 1";
}
