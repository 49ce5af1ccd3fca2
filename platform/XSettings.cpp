/*
 * Finds one text setting by name in an XSETTINGS blob. Reader walks the bytes with a cursor, and
 * every read checks the remaining length and returns nullopt or false instead of going past the
 * end. xsettingsString reads the header, then each setting in turn, skipping integers and colours,
 * and returns the first text setting whose name matches. A truncated record or an unknown type
 * ends the search with none.
 */
#include "platform/XSettings.h"

#include <QtEndian>

namespace nookly {

namespace {

// Reads the XSETTINGS wire format: a byte order, a serial, a count, then each setting as a
// type, a name padded to four bytes, a serial and a value (an integer, a padded text or a
// colour of four 16-bit channels).
class Reader {
  public:
    Reader(const QByteArray &data, bool bigEndian) : data_(data), bigEndian_(bigEndian) {}

    bool skip(qsizetype bytes)
    {
        // Negative lengths are refused, so the cursor never moves backwards.
        if (bytes < 0 || at_ + bytes > data_.size())
            return false;
        at_ += bytes;
        return true;
    }
    std::optional<quint32> card32()
    {
        if (at_ + 4 > data_.size())
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(data_.constData() + at_);
        at_ += 4;
        return bigEndian_ ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }
    std::optional<quint16> card16()
    {
        if (at_ + 2 > data_.size())
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(data_.constData() + at_);
        at_ += 2;
        return bigEndian_ ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
    std::optional<QByteArray> padded(qsizetype length)
    {
        if (length < 0 || at_ + length > data_.size())
            return std::nullopt;
        QByteArray bytes = data_.mid(at_, length);
        // Names and texts are padded to four bytes: length 5 skips 5 then 3, length 8 skips 8 then
        // (4 - 0) % 4 = 0. Missing padding fails even when the bytes themselves fit.
        if (!skip(length) || !skip((4 - length % 4) % 4))
            return std::nullopt;
        return bytes;
    }
    std::optional<quint8> card8()
    {
        if (at_ >= data_.size())
            return std::nullopt;
        return static_cast<quint8>(data_[at_++]);
    }

  private:
    const QByteArray &data_;
    bool bigEndian_;
    qsizetype at_ = 0;
};

enum Type : quint8 { integer = 0, text = 1, colour = 2 };

} // namespace

std::optional<QString> xsettingsString(const QByteArray &data, const QByteArray &name)
{
    // The header alone is 12 bytes: byte order with three pad bytes, serial, count.
    if (data.size() < 12)
        return std::nullopt;
    // Any nonzero first byte selects big-endian for every later read; zero selects little-endian.
    Reader reader(data, data[0] != 0);
    // Skips the byte-order byte and its padding, then reads and discards the serial.
    if (!reader.skip(4) || !reader.card32())
        return std::nullopt;
    const std::optional<quint32> count = reader.card32();
    if (!count)
        return std::nullopt;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint8> type = reader.card8();
        // The byte after the type is unused and skipped.
        if (!type || !reader.skip(1))
            return std::nullopt;
        const std::optional<quint16> nameLength = reader.card16();
        if (!nameLength)
            return std::nullopt;
        const std::optional<QByteArray> settingName = reader.padded(*nameLength);
        // This card32 is the setting's own serial, read only to move past it.
        if (!settingName || !reader.card32())
            return std::nullopt;
        switch (*type) {
        case integer:
            if (!reader.card32())
                return std::nullopt;
            break;
        case text: {
            const std::optional<quint32> length = reader.card32();
            if (!length)
                return std::nullopt;
            const std::optional<QByteArray> value = reader.padded(static_cast<qsizetype>(*length));
            if (!value)
                return std::nullopt;
            // The first matching text setting wins; a non-text setting with the same name is
            // skipped and the search goes on.
            if (*settingName == name)
                return QString::fromUtf8(*value);
            break;
        }
        case colour:
            // A colour is four 16-bit channels, 8 bytes.
            if (!reader.skip(8))
                return std::nullopt;
            break;
        // The value length of an unknown type cannot be known, so the records after it cannot be
        // found.
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace nookly
