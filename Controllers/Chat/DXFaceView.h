#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;

class DXFaceDelegate {
public:
    virtual ~DXFaceDelegate() = default;
    virtual void selectedFacialView(const QString& str, bool isDelete) = 0;
    virtual void sendFace() = 0;
};

class FacialViewDelegate {
public:
    virtual ~FacialViewDelegate() = default;
    virtual void selectedFacialView(const QString&) { }
    virtual void deleteSelected(const QString&) { }
    virtual void sendFace() { }
};

// The emoji grid: 8 columns by 5 rows over its own frame, the send button and, in the last cell, delete.
class FacialView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDeleteTag = 10000;

    explicit FacialView(const QRect& frame, QWidget* parent = nullptr);

    // The page and the cell size are not used: the grid is one page laid out over its own frame.
    void loadFacialView(int page, const QSize& size);
    void selected(QAbstractButton* button);
    void sendAction(QAbstractButton* button);

    const QStringList& faces() const { return m_faces; }
    FacialViewDelegate* delegate = nullptr;

private:
    QStringList m_faces;
};

// The face panel under the input bar's row; it passes the grid's taps on to the bar.
class DXFaceView : public QWidget, private FacialViewDelegate {
    Q_OBJECT
public:
    explicit DXFaceView(const QRect& frame, QWidget* parent = nullptr);

    static bool stringIsFace(const QString& string);

    DXFaceDelegate* delegate = nullptr;
    FacialView* facialView() const { return m_facialView; }

private:
    void selectedFacialView(const QString& str) override;
    void deleteSelected(const QString& str) override;
    void sendFace() override;

    FacialView* m_facialView = nullptr;
};
