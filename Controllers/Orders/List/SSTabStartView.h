#pragma once

#include "Platform/ui/Button.h"

#include <QList>
#include <QStringList>
#include <QWidget>

// Told which title of an SSTabStartView was tapped; optional.
class SSTabStartDelegate {
public:
    virtual ~SSTabStartDelegate() = default;
    virtual void onStartTabClicked(const QString& title) { (void)title; }
};

// A row of title buttons of which one is chosen (disabled) at a time.
class SSTabStartView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 40;

    explicit SSTabStartView(QWidget* parent = nullptr);

    // Adds a button per title, each the view's width / count wide (the last takes what remains).
    void doLoadArray(const QStringList& titles);
    void onItemClick(QAbstractButton* button);
    void doSelectedTabOfIndex(int index);

    QStringList arrayName() const { return m_arrayName; }
    QList<platform::Button*> arrayButton() const { return m_arrayButton; }
    int currentSelectedIndex() const { return m_currentSelectedIndex; }
    void setDelegate(SSTabStartDelegate* delegate) { m_delegate = delegate; }

private:
    QStringList m_arrayName;
    QList<platform::Button*> m_arrayButton;
    int m_currentSelectedIndex = 0;
    SSTabStartDelegate* m_delegate = nullptr;
};
