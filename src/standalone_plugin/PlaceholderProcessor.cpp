/*
 * A processor with one stereo output that produces silence and drops all MIDI. Its state is a
 * ValueTree, saved and restored as a whole. Its editor only paints a name.
 */
#include "standalone_plugin/PlaceholderProcessor.h"

namespace standalone
{
namespace
{
    /** An editor that only shows the product name, at the synth editor's
        smallest size, with a constrainer so that the window's resize rules apply. */
    class PlaceholderEditor final : public juce::AudioProcessorEditor
    {
    public:
        explicit PlaceholderEditor (juce::AudioProcessor& p) : AudioProcessorEditor (p)
        {
            // Sizes run from 900x520 to 2880x1664; setResizable without a corner component leaves
            // the dragging to the window.
            setResizeLimits (900, 520, 2880, 1664);
            setResizable (true, false);
            setSize (900, 520);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff2e2e2e));
            g.setColour (juce::Colour (0xffa8a8a8));
            g.setFont (24.0f);
            g.drawText ("Velmora", getLocalBounds(), juce::Justification::centred);
        }
    };
}

PlaceholderProcessor::PlaceholderProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

void PlaceholderProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Every block is cleared, so no sound is made and no MIDI is passed on.
    buffer.clear();
    midi.clear();
}

juce::AudioProcessorEditor* PlaceholderProcessor::createEditor()
{
    return new PlaceholderEditor (*this);
}

void PlaceholderProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream out (destData, false);
    state.writeToStream (out);
}

void PlaceholderProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto restored = juce::ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));

    // Unreadable data gives an invalid tree, which, like a tree of another type, leaves the
    // current state as it was.
    if (restored.hasType (state.getType()))
        state = restored;
}
}
