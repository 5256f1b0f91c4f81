// Reads any bytes as each reply of the services: the four catalogues and the generation reply.
#include "core/model/CutOutModel.h"
#include "core/model/EnhancerData.h"
#include "core/model/JsonReader.h"
#include "core/model/StabilityIdeasFromAPIModel.h"
#include "core/model/StringDictionary.h"
#include "core/model/StyleDataModel.h"

#include <cstddef>
#include <cstdint>

// The five decoders each get the same bytes, whatever the ones before made of them. Most results
// are dropped, as only getting through matters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wraps the input without copying it, so body is valid only during this call.
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    JsonReader::decodeDocument<QList<StyleDataModel>>(body);
    JsonReader::decodeDocument<QList<StringDictionary>>(body);
    JsonReader::decodeDocument<QList<StabilityIdeasFromAPIModel>>(body);
    JsonReader::decodeDocument<QList<EnhancerData>>(body);
    // Only a reply that decodes is written back.
    if (const auto reply = JsonReader::decodeDocument<CutOutModel>(body))
        reply->toJson();
    return 0;
}
