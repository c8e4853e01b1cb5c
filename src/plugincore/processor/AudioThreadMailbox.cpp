#include "plugincore/processor/AudioThreadMailbox.h"

namespace KRPluginCore
{
bool AudioThreadMailbox::postParameterValue (int index, float value) noexcept
{
    const auto scope = valueFifo.write (1);
    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false;

    values[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = { index, value };
    return true;
}
} // namespace KRPluginCore
