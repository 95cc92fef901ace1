#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

// The rounded picture of a tile; it clips what it holds (the remark) to its corners.
class EMRemarkPictureView final : public QWidget {
public:
    explicit EMRemarkPictureView(QWidget* parent);
    void setPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
};

// A member's tile: a picture with the member's name over its bottom third.
class EMRemarkImageView : public QWidget {
    Q_OBJECT
public:
    explicit EMRemarkImageView(QWidget* parent = nullptr);

    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    bool editing() const { return m_editing; }
    virtual void setEditing(bool editing) { m_editing = editing; }
    QString remark() const { return m_remark; }
    void setRemark(const QString& remark);
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);

    QWidget* imageView() const { return m_imageView; }
    QLabel* remarkLabel() const { return m_remarkLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    virtual void layoutTile();
    bool m_editing = false;

private:
    qint64 m_index = 0;
    QString m_remark;
    QPixmap m_image;
    EMRemarkPictureView* m_imageView;
    QLabel* m_remarkLabel;
};
