#pragma once

#include "preset_handling/browser/OptionChips.h"
#include "rui_components/KRComboBox.h"
#include "rui_components/KRLabel.h"

#include <functional>

class KRPresetHandler;

/** The save dialog's bank picker: "BANK", a drop-down of the store's banks
    and a "+" that opens an entry for a new bank. A new bank name must pass
    the name rules; a refused name is reported through `onRefusal` and
    nothing is created. Message thread only. */
class BankUserOptionHolderComp : public juce::Component,
                                 public juce::Button::Listener,
                                 public juce::TextEditor::Listener
{
public:
    explicit BankUserOptionHolderComp (KRPresetHandler* store);
    ~BankUserOptionHolderComp() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    /** Refills the drop-down from the store's bank names and selects `bank`
        (the first bank when it is not listed); the store's selected bank
        becomes `bank` when it is listed. With no banks at all, "User" is
        offered and made; it joins the store's banks only when its folder
        could be made. */
    void updateUserBanksUI (const juce::String& bank);

    /** Makes sure the user presets folder and its bank folder `name` exist
        (KRPresetHandler::createBankFolder). A name the rules refuse, or a
        folder that would lie among the factory presets, creates nothing and
        the failure says why. */
    static juce::Result createUserBankDir (const juce::String& name);

    /** Takes the typed bank name: a refused name, or one whose folder could
        not be made, is reported and dropped; an accepted one gets its folder
        and then joins the store's banks (once) and is selected. False when
        the name was refused (the bank shown is then not the one typed);
        true when it was taken or nothing was typed. */
    bool commitEntry();

    KRPresetHandler* store = nullptr;
    std::unique_ptr<KRLabel> caption;
    std::unique_ptr<KRComboBox> bankList;
    Item addButton { "   + ", {} };
    juce::Font entryFont;
    juce::TextEditor entryField;

    /** Told the message when a typed bank name is refused. */
    std::function<void (const juce::String& message)> onRefusal;

private:
    void closeEntry();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankUserOptionHolderComp)
};
