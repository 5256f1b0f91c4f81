// Decodes any bytes as a preferences file would be read, then writes the result back as the store
// does on its next flush: both must end, quickly and within memory, whatever the file holds.
#include "platform/PropertyListCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QVariant> value = PropertyListCodec::decode(bytes))
        PropertyListCodec::encode(*value);
    return 0;
}
