#include "qt/font_family.h"

#include <QFont>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace qtui {
namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

} // namespace

QString matchedFontFamily(const QString& name) {
    // The same substitutions the toolkit's own queries go through: the
    // configuration's aliases, then the defaults (the user's language included).
    const Pattern request(FcPatternCreate());
    if (!request) return {};
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    if (!FcConfigSubstitute(nullptr, request.get(), FcMatchPattern)) return {};
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, request.get(), &result));
    FcChar8* family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

void nameApplicationFontFamily(const QString& matchedDefault) {
    QFont font = QGuiApplication::font();
    // A list of families is the theme's own choice of fallbacks: kept.
    if (font.families().size() != 1) return;
    const QString family = font.family() == QLatin1String(kToolkitDefaultFamily) ? matchedDefault
                                                                                  : matchedFontFamily(font.family());
    if (family.isEmpty() || family == font.family()) return;
    font.setFamilies({family});
    QGuiApplication::setFont(font);
}

} // namespace qtui
