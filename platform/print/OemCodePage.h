#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace nuv {

// Converts text to a code page. A character the code page lacks becomes the
// replacement byte, so the output never holds a broken byte sequence.
class TCodePageConverter {
public:
    // EConvertError when the converter does not know the code page.
    explicit TCodePageConverter(const QString& codePage, char replacement = '?');
    ~TCodePageConverter();
    TCodePageConverter(const TCodePageConverter&) = delete;
    TCodePageConverter& operator=(const TCodePageConverter&) = delete;

    QString CodePage() const { return codePage_; }
    QByteArray Convert(const QString& text) const;

private:
    struct Handle;
    QString codePage_;
    char replacement_;
    std::unique_ptr<Handle> handle_;
};

// The environment variable that names the OEM code page text-mode printing
// converts to, read whenever no code page has been set.
inline constexpr const char* OemCodePageVariable = "NUV_OEM_CODEPAGE";
// Without the variable: DOS Latin-1, the one code page that holds the
// letters of English, German, French and Spanish.
inline constexpr const char* DefaultOemCodePage = "CP850";

// The code page in use: the last one set, else the environment's, else the
// default.
QString OemCodePage();
// An empty name goes back to the environment's choice. EConvertError for a
// code page the converter does not know; the one in use stays.
void SetOemCodePage(const QString& codePage);
// Text in the OEM code page, any length. EConvertError when the code page
// named by the environment is not known.
QByteArray ToOemCodePage(const QString& text);

} // namespace nuv
