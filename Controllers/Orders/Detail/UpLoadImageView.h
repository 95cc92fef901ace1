#pragma once

#include "Platform/ui/Button.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class UpLoadImageView;

class UpLoadImageViewDelegate {
public:
    virtual ~UpLoadImageViewDelegate() = default;
    virtual void upLoadImageViewDidClickAddImageBtn(UpLoadImageView* view) { (void)view; }
    virtual void upLoadImageViewDidClickBtn(UpLoadImageView* view, int index)
    {
        (void)view;
        (void)index;
    }
};

// The row of picture tiles over the message editor, with the add tile at the right. The fourth
// tile lies over the add tile, so no fifth picture can be added.
class UpLoadImageView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kTile = 34;
    static constexpr int kMaxPictures = 4;

    static UpLoadImageView* uploadImageViewWithPoint(const QPoint& point, QWidget* parent);

    void setImageArray(const QList<QImage>& images);
    const QList<QImage>& imageArray() const { return m_images; }
    void setDelegate(UpLoadImageViewDelegate* delegate) { m_delegate = delegate; }

    platform::Button* addImageView() const { return m_add; }
    QWidget* uploadImageViews() const { return m_tiles; }
    platform::Button* tile(int index) const;

    void addImage();
    void ImageBtnClick(int index);

private:
    explicit UpLoadImageView(QWidget* parent);
    UpLoadImageViewDelegate* m_delegate = nullptr;
    QList<QImage> m_images;
    QPointer<platform::Button> m_add;
    QPointer<QWidget> m_tiles;
};
