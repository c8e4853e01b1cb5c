#include "preset_handling/store/KRPresetHandler.h"

#include "platform/DesktopOpener.h"

// The header's preset menu: every preset by list, save, save as, the
// favourites-only stepping switch and the user presets folder.

bool KRPresetHandler::currentPresetIsSavedUserPreset() const
{
    if (currentPresetIndex >= 0 && currentPresetIndex < factoryPresetNames.size())
        return false;

    const auto record = getPresetFromAllPresets (getPresetName(), getPresetBank());
    return record.bank.isNotEmpty() && record.name.isNotEmpty() && juce::File (record.filePath).existsAsFile();
}

juce::PopupMenu KRPresetHandler::buildPresetMenu()
{
    juce::PopupMenu factory, user, menu;

    for (int i = 0; i < factoryPresetNames.size(); ++i)
        factory.addItem (factoryBase + i, factoryPresetNames[i]);

    for (int j = 0; j < userPresetNames.size(); ++j)
        user.addItem (userBase + j, userPresetNames[j]);

    menu.setLookAndFeel (&presetMenuLookAndFeel);
    menu.addSubMenu ("Factory Presets", factory);
    menu.addSeparator();
    menu.addSubMenu ("User Presets", user);
    menu.addSeparator();
    menu.addItem (saveItem, "Save", currentPresetIsSavedUserPreset());
    menu.addItem (saveAsItem, "Save as...");
    menu.addItem (favouritesOnlyItem, "Browse Favorites Only", true, favouritesOnly);
    // The desktop's file manager, whichever the user has: the Linux
    // counterpart of revealing the folder in the system's file browser.
    menu.addItem (revealFolderItem, "Reveal Preset Folder");
    menu.addSeparator();
    return menu;
}

void KRPresetHandler::select()
{
    juce::WeakReference<KRPresetHandler> store (this);
    const int factoryCount = factoryPresetNames.size();

    buildPresetMenu().showMenuAsync (juce::PopupMenu::Options(), [store, factoryCount] (int id) {
        if (auto* s = store.get())
            s->performPresetMenuChoice (id, factoryCount);
    });
}

void KRPresetHandler::performPresetMenuChoice (int id, int factoryCount)
{
    switch (id)
    {
        case 0:
            return;

        case saveItem:
            // The item is disabled otherwise; checked again because the
            // library may have changed while the menu was open.
            if (currentPresetIsSavedUserPreset())
                overwritePreset();
            return;

        case saveAsItem:
            showSavePresetDailog();
            return;

        case favouritesOnlyItem:
            favouritesOnly = ! favouritesOnly;
            return;

        case revealFolderItem:
        {
            // getPresetsFolder creates the folder when it is missing.
            const auto folder = getPresetsFolder();
            juce::String whyNot;

            if (folder.isDirectory() && ! platform::openWithDesktop (folder.getFullPathName(), &whyNot))
                juce::Logger::writeToLog ("The preset folder could not be shown: " + whyNot);

            return;
        }

        default:
            break;
    }

    if (id >= factoryBase && id < userBase)
    {
        if (id - factoryBase < factoryPresetNames.size())
            selectPreset (static_cast<float> (id - factoryBase), {}, {});
        return;
    }

    // A user item: the record is looked up afresh, and an item that names no
    // user preset any more loads nothing (never an empty path).
    const int j = id - userBase;
    const auto record = userPresets[j];

    if (j >= 0 && record.name.isNotEmpty())
        selectPreset (static_cast<float> (j + factoryCount), record.name, record.bank);
}
