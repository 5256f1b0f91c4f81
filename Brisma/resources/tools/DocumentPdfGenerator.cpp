// Typesets one of the application's documents (privacy notice, terms, prompt guide) from its
// Markdown source into a PDF sized for a phone screen: the document page shows it fitted to the
// screen's width, so a narrow page keeps the text at a readable size without zooming.
//
// usage: DocumentPdfGenerator OUTPUT.pdf INPUT.md REGULAR_FONT BOLD_FONT [ITALIC_FONT]

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>

namespace {

// As wide as a phone screen: 10.5-point text on a 100 mm page reads like 15-point text on a
// 390-point-wide screen. The page is as tall as the text, so the document reads as one
// continuous text: a page break would cut it between two lines of a sentence.
constexpr double pageWidthMm = 100.0;
constexpr double shortestPageMm = 178.0;
const QMarginsF marginsMm(7.0, 9.0, 7.0, 9.0);
constexpr double bodyPointSize = 10.5;
const QColor textColour(0x1c, 0x1c, 0x22);
const QColor headingColour(0xd9, 0x2d, 0x23);

QString loadFontFamily(const QString &path)
{
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

// Headings in the accent colour and a little larger than the Markdown defaults; body text dark
// grey, with room between the lines.
void styleDocument(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        QTextCharFormat charFormat;
        const int level = blockFormat.headingLevel();
        if (level == 1) {
            charFormat.setForeground(headingColour);
            charFormat.setFontPointSize(bodyPointSize * 1.9);
            charFormat.setFontWeight(QFont::Bold);
            blockFormat.setBottomMargin(6);
        } else if (level > 1) {
            charFormat.setForeground(headingColour);
            charFormat.setFontPointSize(bodyPointSize * 1.3);
            charFormat.setFontWeight(QFont::Bold);
            blockFormat.setTopMargin(14);
            blockFormat.setBottomMargin(4);
        } else {
            charFormat.setForeground(textColour);
            blockFormat.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
            blockFormat.setBottomMargin(6);
        }
        QTextCursor whole(block);
        whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        whole.mergeCharFormat(charFormat);
        whole.setBlockFormat(blockFormat);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s OUTPUT.pdf INPUT.md REGULAR_FONT BOLD_FONT [ITALIC_FONT]\n", argv[0]);
        return 2;
    }
    // Typesetting needs fonts but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QString output = QString::fromLocal8Bit(argv[1]);
    QFile input(QString::fromLocal8Bit(argv[2]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    QString family;
    for (int index = 3; index < argc; ++index) {
        const QString loaded = loadFontFamily(QString::fromLocal8Bit(argv[index]));
        if (loaded.isEmpty()) {
            std::fprintf(stderr, "cannot load the font %s\n", argv[index]);
            return 1;
        }
        if (family.isEmpty())
            family = loaded;
    }

    QTextDocument document;
    QFont font(family);
    font.setPointSizeF(bodyPointSize);
    document.setDefaultFont(font);
    document.setMarkdown(QString::fromUtf8(input.readAll()));
    styleDocument(document);

    QPdfWriter writer(output);
    writer.setResolution(300);
    // Measured at the writer's resolution across the page's text width first, then given a page
    // that holds all of it (and a line to spare, so rounding never starts a second page).
    document.documentLayout()->setPaintDevice(&writer);
    const double pixelsPerMm = writer.resolution() / 25.4;
    document.setTextWidth((pageWidthMm - marginsMm.left() - marginsMm.right()) * pixelsPerMm);
    const double textHeightMm = document.size().height() / pixelsPerMm + 2.0 * bodyPointSize * 25.4 / 72.0;
    const double pageHeightMm = std::max(shortestPageMm, textHeightMm + marginsMm.top() + marginsMm.bottom());
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidthMm, pageHeightMm), QPageSize::Millimeter),
        QPageLayout::Portrait, marginsMm, QPageLayout::Millimeter));
    writer.setTitle(document.begin().text());
    writer.setCreator(QStringLiteral("Tolvane.Ai"));
    // Laid out on the writer's own pages: print() then keeps our margins instead of adding its
    // own and the text is measured at the writer's resolution.
    document.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    document.print(&writer);
    if (!QFile::exists(output)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
