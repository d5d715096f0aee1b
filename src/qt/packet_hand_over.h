#pragma once
// A packet handed to a second instance (the file manager starts one for
// each double click) goes to the instance already running in the same
// program directory, which opens it: a local socket, named after that
// directory, one packet path (UTF-8, ended by a line feed) a connection.

#include <QObject>
#include <QString>

#include <string>

class QLocalServer;

namespace lp {

class PacketHandOver : public QObject {
    Q_OBJECT
public:
    explicit PacketHandOver(QObject* parent = nullptr);
    ~PacketHandOver() override;

    // The running instance: takes the packets handed to programDirectory.
    // False when the socket cannot be made (no packet is then handed over).
    bool Listen(const std::string& programDirectory);
    // A second instance: hands path to the instance listening for
    // programDirectory; false when none takes it.
    static bool Send(const std::string& programDirectory, const std::string& path);

signals:
    void Received(const QString& path);

private:
    QLocalServer* server_ = nullptr;
};

}  // namespace lp
