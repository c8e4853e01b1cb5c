#pragma once

class ExtendedUIOverlayComp;
class ResizableImageOverlayComp;

/** The looks a mapping overlay takes in the mapping modes: assigned
    (`mappingState` 4, its glow installed) or not (`mappingState` 1, no
    effect). Shared by the GUI-state switch and the mapping panels, so every
    part marks overlays the same way. Message thread. */
namespace MappingMarks
{
/** A skinned control's overlay; the effect change repaints it. */
void markControlOverlay (ResizableImageOverlayComp& overlay, bool isAssigned);

/** A display-page overlay in a mapping mode: it also takes mouse clicks (it
    and its children) and is repainted. */
void markWidgetOverlay (ExtendedUIOverlayComp& overlay, bool isAssigned);
} // namespace MappingMarks
