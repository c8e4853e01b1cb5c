#include "rui_components/PictureLoader.h"

#include "rui_components/ClosingBound.h"
#include "rui_components/DetachedThread.h"
#include "rui_components/SkinPictures.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>

/** One start of the thread: its stop flag and its end, shared with it. */
struct PictureLoader::Run
{
    std::atomic<bool> shouldExit { false };
    juce::WaitableEvent ended { true };
};

PictureLoader::PictureLoader (juce::String threadName)
    : name (std::move (threadName)),
      handOver (std::make_shared<PictureHandOver>())
{
}

PictureLoader::~PictureLoader()
{
    stop();
}

void PictureLoader::ask (PictureHandOver::Request request)
{
    handOver->ask (std::move (request));
}

bool PictureLoader::hasRequests() const
{
    return handOver->hasRequests();
}

std::vector<PictureHandOver::Loaded> PictureLoader::takeDelivered()
{
    return handOver->takeDelivered();
}

void PictureLoader::start()
{
    if (isRunning())
        return;

    run = std::make_shared<Run>();

    runDetached ([sharedHandOver = handOver, thisRun = run] { serve (*sharedHandOver, *thisRun); }, name);
}

bool PictureLoader::isRunning() const
{
    return run != nullptr && ! run->ended.wait (0);
}

bool PictureLoader::stop (int timeoutMs)
{
    if (run == nullptr)
        return true;

    run->shouldExit = true;

    const auto now = DetachedThreads::Clock::now();
    const auto deadline = ClosingBound::limit (now + std::chrono::milliseconds (timeoutMs));
    const auto waitMs = std::max (0, (int) std::chrono::duration_cast<std::chrono::milliseconds> (deadline - now).count());

    if (run->ended.wait (waitMs))
        return true;

    // The thread keeps its own references; from here on it serves a
    // hand-over nobody reads. What it delivered before is kept.
    auto fresh = std::make_shared<PictureHandOver>();

    for (auto& loaded : handOver->takeDelivered())
        fresh->deliver (std::move (loaded));

    handOver = std::move (fresh);
    run = nullptr;
    return false;
}

void PictureLoader::serve (PictureHandOver& from, Run& thisRun)
{
    while (! thisRun.shouldExit)
    {
        const auto request = from.nextRequest();

        if (! request.has_value())
            break;

        // A file asked for by two frames (a button's pressed picture that is
        // its plain one) is decoded once; both frames share the pixels.
        std::map<juce::String, juce::Image> decoded;

        for (const auto& [frame, file] : request->frames)
        {
            if (thisRun.shouldExit)
                break;

            auto found = decoded.find (file.getFullPathName());

            if (found == decoded.end())
                found = decoded.emplace (file.getFullPathName(), SkinPictures::decodeFile (file)).first;

            from.deliver ({ request->twoX, frame, found->second });
        }
    }

    thisRun.ended.signal();
}
