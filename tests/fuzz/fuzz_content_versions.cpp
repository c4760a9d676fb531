// The saved content versions: any stored text reads as versions without undefined arithmetic.

#include "link/nimb_content.h"

using namespace elvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto text
        = decodeUtf8Strict(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (text)
        (void)readNimbContentVersions(*text).size();
    return 0;
}
