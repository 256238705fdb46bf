/*
 * Holds the built-in parameter catalogue as a constexpr table and serves it: lookup by id, the
 * texts a list editor offers, and filling the main table. Each entry joins an id, a name, a
 * description, an advanced flag, a value class and an editor shape made by box, list or choose.
 * BuildCatalogue adds one row per entry in the table's order, not id order, and skips advanced
 * entries unless AdvancedMode is set.
 */
#include "params/catalogue.h"

#include "core/appstate.h"
#include "core/serialchoices.h"
#include "params/paramtable.h"

#include <array>

namespace
{
using K = TypedClass;

// These character sets are passed to box to limit what an input box accepts.
constexpr std::u16string_view Digits = u"0123456789";
constexpr std::u16string_view AddressChars = u"0123456789.";
constexpr std::u16string_view HexDigits = u"0123456789ABCDEF"; // upper case only

// The levels are offered as list texts "0" to "10", not as numbered choices.
constexpr std::u16string_view DebugLevels[] = {u"0", u"1", u"2", u"3", u"4", u"5",
                                               u"6", u"7", u"8", u"9", u"10"};
// Each choice pairs a number with two texts. They differ only in HeartbeatChoices, and they are
// offered in the order listed here, not in numeric order.
constexpr EnumChoice SwitchChoices[] = {{1, u"开", u"开"}, {0, u"关", u"关"}};
constexpr EnumChoice ProtocolChoices[] = {{8, u"TCP-HUX", u"TCP-HUX"},
                                          {9, u"UDP-HUX", u"UDP-HUX"},
                                          {1, u"TCP Client", u"TCP Client"},
                                          {4, u"UDP Master", u"UDP Master"}};
// The device's readings of the heartbeat mode are worded unlike the texts offered for writing.
constexpr EnumChoice HeartbeatChoices[] = {{0, u"无心跳包", u"无心跳包"},
                                           {1, u"有心跳包，中心不应答", u"有心跳，中心无应答"},
                                           {2, u"有心跳包，中心应答", u"有心跳，中心应答"}};

// Each helper fills only its part of a BuiltinEditorShape. box sets a maximum length and allowed
// characters, list sets fixed item texts, and choose sets numbered choices. list and choose set
// the first field true and leave the length at 0.
constexpr BuiltinEditorShape box(int maxLength, std::u16string_view allowed = {})
{
    return {false, maxLength, allowed, {}, {}};
}
constexpr BuiltinEditorShape list(std::span<const std::u16string_view> items)
{
    return {true, 0, {}, items, {}};
}
constexpr BuiltinEditorShape choose(std::span<const EnumChoice> choices)
{
    return {true, 0, {}, {}, choices};
}

// One row per parameter: id, name, description, advanced, value class, editor.
constexpr std::array<CatalogueEntry, 48> Entries{{
    {0x0030, "DTU身份识别ID", "8位ID号，在同一系统内不可重复", false, K::TextOf8, box(8)},
    {0x0031, "数据采集中心登陆口令", "6位ASCII字符", false, K::TextOf6, box(6)},
    {0x0041, "数据采集中心IP或域名", "数据采集中心1的服务器公网地址", false, K::NonEmptyText, box(32)},
    {0x0045, "串口波特率", "串口通信速率，从300bps到115200bps可选", false, K::Text, list(DeviceBaudRates)},
    {0x0046, "串口参数", "串口参数，包含数据位长度，奇偶校验位，停止位长度的设置", false, K::Text,
     list(SerialFormatCodes)},
    {0x0047, "串口流控", "选择打开或关闭串口流控功能", false, K::Switch, choose(SwitchChoices)},
    {0x0040, "网络通信协议", "TCP/UDP通信协议选择", false, K::Protocol, choose(ProtocolChoices)},
    {0x0035, "主DNS服务器IP地址", "主域名解析服务器的IP地址", false, K::IPv4, box(15, AddressChars)},
    {0x0036, "备用DNS服务器IP地址", "备用域名解析服务器的IP地址", false, K::IPv4, box(15, AddressChars)},
    {0x0042, "采集中心侦听端口号", "采集中心的Socket侦听端口号", false, K::NonEmptyText, box(16)},
    {0x0044, "心跳包时间间隔", "用于保持DTU长时间在线，一般设为4分钟", false, K::Word, box(5, Digits)},
    {0x004C, "登录包发送内容", "最大长度为15个字节,HEX格式输入，仅用于网络通信协议为透明TCP或透明UDP时",
     false, K::CountedHex, box(30, HexDigits)},
    {0x0049, "心跳模式", "仅用于网络通信协议为透明TCP或透明UDP时", false, K::HeartbeatMode,
     choose(HeartbeatChoices)},
    {0x004A, "心跳发送内容", "最大长度为15个字节,HEX格式输入，仅用于网络通信协议为透明TCP或透明UDP时", false,
     K::CountedHex, box(30, HexDigits)},
    {0x004B, "心跳应答内容", "最大长度为15个字节,HEX格式输入，仅用于网络通信协议为透明TCP或透明UDP时", false,
     K::CountedHex, box(30, HexDigits)},
    {0x004D, "数据包前缀", "最大长度为15个字节,HEX格式输入，仅用于网络通信协议为透明TCP或透明UDP时", false,
     K::CountedHex, box(30, HexDigits)},
    {0x004E, "连接成功通知", "最大长度为15个字节,HEX格式输入", false, K::CountedHex, box(30, HexDigits)},
    {0x004F, "断开通知", "最大长度为15个字节,HEX格式输入", false, K::CountedHex, box(30, HexDigits)},
    {0x0048, "透明模式数据帧间隔时间", "用于判断用户数据包结束的时间间隔(0-6500),单位为0.1秒", false,
     K::WordUpTo6500, box(5, Digits)},
    {0x0032, "APN 名称", "GPRS APN一般为CMNET，CDMA无需设置APN", false, K::Text, box(16)},
    {0x0033, "APN 访问用户名", "GRPS一般为WAP，CDMA一般为CARD", false, K::Text, box(16)},
    {0x0034, "APN 访问密码", "GPRS一般为WAP，CDMA一般为CARD", false, K::Text, box(16)},
    {0x0038, "DTU电话号码", "最大长度为16个数字，在同一系统内不可重复", false, K::Text, box(16, Digits)},
    {0x003D, "中心短信号码", "最大长度为16个数字，DTU将短消息发送到该号码", false, K::Text, box(16, Digits)},
    {0x0050, "★AT命令监测间隔时间", "0-6500，单位：秒,0表示不监测", true, K::WordUpTo6500, box(4, Digits)},
    {0x0051, "★GSM/CDMA引擎不响应最大次数", "1-256次,0表示256次", true, K::Byte, box(3, Digits)},
    {0x0001, "★AT命令连续出错最大次数", "1-256次，0表示256次", true, K::Byte, box(3, Digits)},
    {0x0052, "★AT命令响应最长时间", "1-6500，单位:秒,0表示采用默认值（6秒）", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x0005, "★短信列表间隔时间", "1-6500，单位：秒，0表示采用默认值（60秒）", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x0053, "★GSM/CDMA网络掉线最大次数", "1-256次，0表示256次", true, K::Byte, box(3, Digits)},
    {0x0002, "★PPP连接最长允许时间", "1-6500，单位：秒，0表示采用默认值（60秒）", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x0054, "★GPRS/CDMA网络在线监测时间", "1-6500，单位：秒，0表示不监测", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x0055, "★GPRS/CDMAIP网络掉线最大次数", "1-256次，0表示256次", true, K::Byte, box(3, Digits)},
    {0x0056, "★GPRS/CDMA网络响应最长时间", "1-6500，单位：秒，0表示采用默认值（10秒）", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x0057, "★数据中心掉线最大次数", "1-256次，0表示256次", true, K::Byte, box(3, Digits)},
    {0x0058, "★心跳响应最长时间", "1-6500，单位：秒，0表示采用默认值（10秒）", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x0059, "★登录响应最长时间", "1-6500，单位：秒，0表示采用默认值（10秒）", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x005A, "★登录失败最大次数", "1-256次，0表示256次", true, K::Byte, box(3, Digits)},
    {0x005B, "★TCP滑动窗口大小", "1-255，0表示采用默认值（4）", true, K::Byte, box(3, Digits)},
    {0x005C, "★TCP超时重传开始时间", "1-6500，单位：秒，0表示采用默认值（5秒）", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x0003, "★TCP断开后重连的间隔时间", "1-6500，单位：秒，0表示采用默认值（5秒）", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x0008, "★TCP保活监测间隔时间", "1-6500，单位：秒，0表示不进行TCP保活检测", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x005D, "★TCP超时重传最大次数", "1-256次，0表示256次", true, K::Byte, box(3, Digits)},
    {0x005E, "★DNS响应最长时间", "1-6500，单位：秒，0表示采用默认值（10秒）", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x005F, "★DNS失败最大次数", "1-256次，0表示256次", true, K::Byte, box(3, Digits)},
    {0x0004, "★DTU延时关机时间", "1-6500，单位：秒，0表示采用默认值（5秒）", true, K::WordUpTo6500,
     box(4, Digits)},
    {0x0007, "★内部串口波特率", "串口通信速率，从300bps到115200可选", true, K::Text, list(DeviceBaudRates)},
    {0x0006, "★DTU调试级别", "0-10，0表示无调试信息，10表示输出所有调试信息", true, K::Level,
     list(DebugLevels)},
}};
} // namespace

// The span covers every entry, advanced ones included, in table order.
std::span<const CatalogueEntry> Catalogue()
{
    return Entries;
}

// The scan is linear and returns the first match, or nullptr for an id not in the table. The
// pointer refers to static storage, so it stays valid for the whole run.
const CatalogueEntry *FindCatalogueEntry(quint16 id)
{
    for (const CatalogueEntry &entry : Entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// Item texts come first, then the offered text of each choice. A shape fills only one of the two,
// so SwitchChoices gives "开", "关", and a box gives an empty list.
QStringList ListItems(const CatalogueEntry &entry)
{
    QStringList items = ChoiceTexts(entry.editor.items);
    for (const EnumChoice &choice : entry.editor.choices)
        items.append(ChoiceText(choice.offered));
    return items;
}

// Only the caption, name, description and Builtin flag are set; the row's other fields keep their
// defaults.
void AddCatalogueRow(ParamTable &table, quint16 id, const QString &name, const QString &description)
{
    ParamRow row;
    row.Caption = CaptionOf(id);
    row.Name = name;
    row.Description = description;
    row.Builtin = true;
    table.append(row);
}

void BuildCatalogue(ParamTable &mainTable, const AppState &state)
{
    // Clearing first makes the call safe to repeat, for example after AdvancedMode changes. The
    // table has 24 rows without advanced mode and all 48 with it.
    mainTable.clearRows();
    for (const CatalogueEntry &entry : Entries) {
        if (entry.advanced && !state.AdvancedMode)
            continue;
        // The entry texts are narrow string literals, read here as UTF-8.
        AddCatalogueRow(mainTable, entry.id, QString::fromUtf8(entry.name),
                        QString::fromUtf8(entry.description));
    }
}
