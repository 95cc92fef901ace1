#pragma once

#include "Controllers/Utils/Widgets/LayoutButton.h"

#include <QPointer>
#include <QWidget>
#include <functional>

// A bar button: a 24-point picture just left of the middle and the title from the middle on; it
// shows no highlight while pressed.
class QRVClinicBarButton final : public LayoutButton {
    Q_OBJECT
public:
    explicit QRVClinicBarButton(QWidget* parent = nullptr);
    void setHighlighted(bool highlighted) override;

protected:
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;
    Qt::Alignment titleAlignment() const override { return Qt::AlignLeft | Qt::AlignVCenter; }
};

// The two-button bar over the clinic tab's list: the clinic's doctors (index 0, selected at first) or
// its own services (index 1). A tap selects the button and reports its index, also when it was
// selected already.
class QRVClinicBarView final : public QWidget {
    Q_OBJECT
public:
    explicit QRVClinicBarView(const QRect& frame, QWidget* parent = nullptr);

    void setDocStr(const QString& text);
    void setServeStr(const QString& text);
    QString docStr() const { return m_docStr; }
    QString serveStr() const { return m_serveStr; }
    void setBtnSelectedIndexBlock(std::function<void(int)> block) { m_block = std::move(block); }

    QRVClinicBarButton* btnDoc() const { return m_btnDoc; }
    QRVClinicBarButton* btnSer() const { return m_btnSer; }
    QRVClinicBarButton* selectedBtn() const { return m_selectedBtn; }

    void btnDocClick() { choose(m_btnDoc, 0); }
    void btnSerClick() { choose(m_btnSer, 1); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(QRVClinicBarButton* button, int index);

    QRVClinicBarButton* m_btnDoc;
    QRVClinicBarButton* m_btnSer;
    QPointer<QRVClinicBarButton> m_selectedBtn;
    QString m_docStr;
    QString m_serveStr;
    std::function<void(int)> m_block;
};
