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

KRPresetHandler::PresetMenuItems KRPresetHandler::presetMenuItems() const
{
    PresetMenuItems items;
    items.factory = factoryPresetNames;

    for (const auto& p : userPresets)
        items.user.add ({ p.name, p.bank });

    return items;
}

juce::PopupMenu KRPresetHandler::buildPresetMenu (const PresetMenuItems& shown)
{
    juce::PopupMenu factory, user, menu;

    for (int i = 0; i < shown.factory.size(); ++i)
        factory.addItem (factoryBase + i, shown.factory[i]);

    for (int j = 0; j < shown.user.size(); ++j)
        user.addItem (userBase + j, shown.user.getReference (j).name);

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
    auto shown = presetMenuItems();

    buildPresetMenu (shown).showMenuAsync (juce::PopupMenu::Options(), [store, shown] (int id) {
        if (auto* s = store.get())
            s->performPresetMenuChoice (id, shown);
    });
}

void KRPresetHandler::performPresetMenuChoice (int id, const PresetMenuItems& shown)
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
            // getPresetsFolder creates the folder when it is missing. Where
            // the desktop cannot show it, the player is told where it is.
            const auto folder = getPresetsFolder();
            const auto tell = [this, path = folder.getFullPathName()] (const juce::String& whyNot) {
                reportProblem ("Reveal Preset Folder", "The preset folder could not be shown: " + whyNot + ". It is:\n" + path);
            };

            if (folder.isDirectory())
                folderOpening.open (folder.getFullPathName(), tell);
            else
                tell ("it could not be made");

            return;
        }

        default:
            break;
    }

    // The preset the item showed, looked up afresh by name and bank: one
    // that has gone since loads nothing, and never the preset that took its
    // place in the lists.
    KRSelectedPresetInfo item;

    if (id >= factoryBase && id < userBase && id - factoryBase < shown.factory.size())
        item = { shown.factory[id - factoryBase], {} };
    else if (id >= userBase && id - userBase < shown.user.size())
        item = shown.user[id - userBase];

    if (item.name.isNotEmpty() && getPresetFromAllPresets (item.name, item.bank).name.isNotEmpty())
        selectPreset (-1.0f, item.name, item.bank);
}
