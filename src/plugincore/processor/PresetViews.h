#pragma once

namespace KRPluginCore
{
/** What an editor offers the processor for showing the preset library: the
    preset browser page and the save dialog. The processor implements the
    store's operations of the same names by passing them to its active editor
    when that editor offers them (the editor library builds on the processor,
    so the processor knows it only through this interface). Message thread. */
class PresetViews
{
public:
    virtual ~PresetViews() = default;

    /** Shows (and brings up to date) or hides the preset browser page. */
    virtual void showPresetBrowser (bool show) = 0;

    /** Opens the save dialog for the current preset. */
    virtual void showSavePresetDailog() = 0;
};
} // namespace KRPluginCore
