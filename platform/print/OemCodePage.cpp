/*
 * Converts Unicode text to the bytes of a named code page through iconv, writing one replacement
 * byte for each character the code page lacks. A process-wide setting chooses the code page: an
 * explicit choice first, else an environment variable, else a default. One converter is cached and
 * rebuilt whenever the code page in effect no longer matches it.
 */
#include "platform/print/OemCodePage.h"

#include "platform/core/Exceptions.h"
#include "platform/print/PrintConsts.h"

#include <cerrno>
#include <iconv.h>
#include <optional>

namespace nuv {

struct TCodePageConverter::Handle {
    iconv_t cd;
};

namespace {

// The value iconv_open returns when it cannot open a conversion.
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// The length of the UTF-8 sequence that starts with lead; 1 for a byte that
// cannot start one, so a skip always moves on.
int Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

TCodePageConverter::TCodePageConverter(const QString& codePage, char replacement)
    : codePage_(codePage), replacement_(replacement) {
    const iconv_t cd = iconv_open(codePage.toLatin1().constData(), "UTF-8");
    // An empty name is refused even if iconv opened something, and that descriptor is closed
    // first.
    if (codePage.isEmpty() || cd == NoConverter) {
        if (cd != NoConverter) iconv_close(cd);
        throw EConvertError(SUnknownCodePage, codePage);
    }
    handle_ = std::make_unique<Handle>(Handle{cd});
}

TCodePageConverter::~TCodePageConverter() {
    iconv_close(handle_->cd);
}

QByteArray TCodePageConverter::Convert(const QString& text) const {
    QByteArray input = text.toUtf8();
    char* in = input.data();
    size_t inLeft = size_t(input.size());
    // The output starts at the input's size, at least 16 bytes, and doubles on E2BIG.
    QByteArray output(std::max<qsizetype>(input.size(), 16), Qt::Uninitialized);
    qsizetype written = 0;
    // Resets iconv's shift state so nothing carries over from an earlier call.
    iconv(handle_->cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char* out = output.data() + written;
        size_t outLeft = size_t(output.size() - written);
        const size_t result = iconv(handle_->cd, &in, &inLeft, &out, &outLeft);
        written = out - output.data();
        // Any result but -1 means all input was converted.
        if (result != size_t(-1)) break;
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // A character the code page lacks (or, never from a QString, a cut
        // sequence): one replacement byte for the whole character.
        const size_t skip = std::min<size_t>(Utf8SequenceLength(uchar(*in)), inLeft);
        in += skip;
        inLeft -= skip;
        // Makes room for the replacement byte when the buffer is exactly full.
        if (written == output.size()) output.resize(output.size() * 2);
        output[written++] = replacement_;
    }
    output.resize(written);
    return output;
}

namespace {

struct OemSetting {
    std::optional<QString> chosen;
    std::unique_ptr<TCodePageConverter> converter;
};

OemSetting& Setting() {
    static OemSetting setting;
    return setting;
}

} // namespace

QString OemCodePage() {
    if (Setting().chosen) return *Setting().chosen;
    const QString fromEnvironment = qEnvironmentVariable(OemCodePageVariable).trimmed();
    return fromEnvironment.isEmpty() ? QString::fromLatin1(DefaultOemCodePage) : fromEnvironment;
}

void SetOemCodePage(const QString& codePage) {
    OemSetting& setting = Setting();
    if (codePage.isEmpty()) {
        // The cached converter stays; ToOemCodePage replaces it only if the code page now in
        // effect differs.
        setting.chosen.reset();
        return;
    }
    // Built before anything is stored, so an unknown code page throws and leaves the setting
    // unchanged.
    auto converter = std::make_unique<TCodePageConverter>(codePage);
    setting.chosen = codePage;
    setting.converter = std::move(converter);
}

QByteArray ToOemCodePage(const QString& text) {
    OemSetting& setting = Setting();
    const QString codePage = OemCodePage();
    if (!setting.converter || setting.converter->CodePage() != codePage)
        setting.converter = std::make_unique<TCodePageConverter>(codePage);
    return setting.converter->Convert(text);
}

} // namespace nuv
