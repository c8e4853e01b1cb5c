#pragma once

#include "PictureWriter.h"

namespace velmora::skin
{

/** Writes the small pictures the program compiles in (target velmora_skin_pictures,
    namespace VelmoraSkinPictures) into `writer`'s root, flat:
    EditorBackground.png (1437 x 619 grey gradient), MapNormal.png, MapOver.png,
    MapOn.png (62 x 38 plates), MappingHandle.png (102 x 3), WasteBin.png (20 x 24),
    SwapIcon.png (32 x 32), SynthListBody.png (448 x 594), SynthListFooter.png (430 x 71). */
void paintEmbeddedPictures (PictureWriter& writer);

} // namespace velmora::skin
