#pragma once

#include "Platform/ui/Animation.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace platform {
class Button;
class PanGestureRecognizer;
} // namespace platform

// The news screen's channel bar: a row of channel titles that scrolls sideways, a green underline
// under the chosen one and a red dot (tag 222) on each until the owner hides it. Choosing a title
// reports its title, position and channel id; the channel editor's operations arrive here too.
class BYListBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDotTag = 222;
    static constexpr int kTitleFontSize = 17;
    static constexpr qint64 kAnimationMs = 300;
    static constexpr auto kDotProperty = "tag";

    using ItemClickBlock = std::function<void(const QString& title, int index, int channelId)>;

    explicit BYListBar(QWidget* parent = nullptr);
    ~BYListBar() override;

    // The first call builds the bar; a later one only replaces the titles.
    void setVisibleItemList(const QStringList& titles);
    const QStringList& visibleItemList() const { return m_visibleItemList; }
    void setVisibleIndexM(const QStringList& ids) { m_visibleIndexM = ids; }
    const QStringList& visibleIndexM() const { return m_visibleIndexM; }
    const QList<platform::Button*>& btnLists() const { return m_btnLists; }
    platform::Button* btnSelect() const { return m_btnSelect; }
    QWidget* btnBackView() const { return m_btnBackView; }
    double maxWidth() const { return m_maxWidth; }

    void setListBarItemClickBlock(ItemClickBlock block) { m_listBarItemClickBlock = std::move(block); }
    void setArrowChange(std::function<void()> block) { m_arrowChange = std::move(block); }

    void makeItemWithTitle(const QString& title, int tag);
    void itemClick(platform::Button* button);
    void itemClickByScrollerWithIndex(int index);
    void operationFromBlock(int operation, const QString& itemName, int index);
    void switchPositionWithItemName(const QString& itemName, int index);
    void removeItemWithTitle(const QString& title);
    void resetFrame();
    int findIndexOfListsWithTitle(const QString& title) const;
    static QRectF calculateSizeWithFont(int fontSize, const QString& text);

    // The title's red dot (tag 222), hidden by the owner once the channel's news is seen.
    static QWidget* dotOf(platform::Button* button);

    // The scrolling of the row, as the phone's scroll view has it.
    QPoint contentOffset() const { return m_offset; }
    void setContentOffset(const QPoint& offset, bool animated = false);
    QSize contentSize() const { return m_contentSize; }
    // The underline and the title buttons.
    int subviewCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setContentSize(const QSize& size);
    void panned();
    static void placeDot(platform::Button* button);

    QWidget* m_content;
    platform::PanGestureRecognizer* m_pan;
    QStringList m_visibleItemList;
    QStringList m_visibleIndexM;
    QList<platform::Button*> m_btnLists;
    QPointer<platform::Button> m_btnSelect;
    QWidget* m_btnBackView = nullptr;
    double m_maxWidth = 0;
    bool m_built = false;
    ItemClickBlock m_listBarItemClickBlock;
    std::function<void()> m_arrowChange;
    QPoint m_offset;
    QPoint m_panStart;
    QSize m_contentSize;
    platform::Animation::Id m_underline = 0;
    platform::Animation::Id m_scroll = 0;
};
