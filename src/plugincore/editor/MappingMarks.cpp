/*
 * Gives a mapping overlay its assigned or unassigned look by setting `mappingState` and installing
 * or removing its glow. The display-page variant also enables mouse clicks and repaints.
 */
#include "plugincore/editor/MappingMarks.h"

#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "rui_components/ResizableImageOverlayComp.h"

namespace MappingMarks
{
void markControlOverlay (ResizableImageOverlayComp& overlay, bool isAssigned)
{
    overlay.mappingState = isAssigned ? 4 : 1;
    overlay.setComponentEffect (isAssigned ? overlay.glowEffect.get() : nullptr);
}

void markWidgetOverlay (ExtendedUIOverlayComp& overlay, bool isAssigned)
{
    overlay.mappingState = isAssigned ? 4 : 1;
    overlay.setInterceptsMouseClicks (true, true);
    overlay.setComponentEffect (isAssigned ? overlay.glowEffect.get() : nullptr);
    overlay.repaint();
}
} // namespace MappingMarks
