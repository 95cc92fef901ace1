#pragma once

#include <QImage>
#include <QWidget>

namespace platform {

// One picture chosen in the multi-photo picker: the full-size image it hands over.
struct PhotoPickerItem {
    QImage fullSizeImage;
};

// The picker's mark over a picture: a dim veil and an empty ring while unmarked, a green tick when
// marked. It lets touches through to the cell below it.
class PhotoPickerMarkView : public QWidget {
    Q_OBJECT
public:
    explicit PhotoPickerMarkView(QWidget* parent = nullptr);

    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_marked = false;
};

} // namespace platform
