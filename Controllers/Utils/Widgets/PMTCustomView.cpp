/*
 * Stacks one wrapped label per title and content pair, then sets the view's height to fit them.
 * Line widths come from the view's own width, so the view needs its final width before title() is
 * called.
 */
#include "Controllers/Utils/Widgets/PMTCustomView.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"

#include <QFontMetrics>
#include <QLabel>

PMTCustomView::PMTCustomView(QWidget* parent)
    : QWidget(parent)
{
    fillBackground(this, Palette::kWhite);
}

PMTCustomView::PMTCustomView(const QRect& frame, QWidget* parent)
    : PMTCustomView(parent)
{
    setGeometry(frame);
}

void PMTCustomView::title(const QStringList& titles, const QColor& titleColor, int titleFont,
    const QStringList& contents, const QColor& contentColor)
{
    if (titles.isEmpty() || titles.size() != contents.size())
        return;
    const QFont font = AppStyle::systemFont(titleFont);
    const int lineWidth = width() - 20;
    int y = 10;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString joined = titles[i] + contents[i];
        // Measured on the plain joined text, since tags and escapes in the HTML would count as
        // characters.
        const int height = wrappedTextHeight(font, joined, lineWidth, 1000);
        // Two colours need rich text; both parts are escaped, so what the server sends stays plain text.
        const QString html
            = UtilsStyle::preservingSpaces(UtilsStyle::colouredSpan(titles[i].toHtmlEscaped(), titleColor)
                + UtilsStyle::colouredSpan(contents[i].toHtmlEscaped(), contentColor));
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setOpenExternalLinks(false);
        label->setFont(font);
        label->setWordWrap(true);
        label->setText(html);
        label->setGeometry(10, y, lineWidth, height);
        // A child added to a parent that is already visible stays hidden until it is shown.
        label->show();
        y = label->geometry().bottom() + 1 + 5;
    }
    resize(width(), y + 5);
}
