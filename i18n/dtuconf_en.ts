<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AppTexts</name>
    <message>
        <source>参数配置程序</source>
        <translation>Parameter configuration</translation>
    </message>
    <message>
        <source>   通信参数设置   </source>
        <translation>   Communication settings   </translation>
    </message>
    <message>
        <source>  透明传输测试  </source>
        <translation>  Transparent transmission  </translation>
    </message>
    <message>
        <source>控制模式测试</source>
        <translation>Control mode</translation>
    </message>
    <message>
        <source>   接口参数设置   </source>
        <translation>   Interface settings   </translation>
    </message>
    <message>
        <source>调入参数文件…</source>
        <translation>Load a parameter file…</translation>
    </message>
</context>
<context>
    <name>Banner</name>
    <message>
        <source>DTU 参数配置</source>
        <translation>DTU configuration</translation>
    </message>
    <message>
        <source>串口 / TCP 维护端口  ·  参数读写  ·  透明传输测试</source>
        <translation>Serial port / TCP maintenance port  ·  Read and write parameters  ·  Transparent transmission</translation>
    </message>
</context>
<context>
    <name>CommsTab</name>
    <message>
        <source>串口设置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>打开或关闭串口 (Ctrl+P)</source>
        <translation>Open or close the serial port (Ctrl+P)</translation>
    </message>
    <message>
        <source>自动重连</source>
        <translation>Auto-reconnect</translation>
    </message>
    <message>
        <source>读取</source>
        <extracomment>Button: reads every parameter from the device.</extracomment>
        <translation>Read</translation>
    </message>
    <message>
        <source>读取全部参数 (Ctrl+R)</source>
        <translation>Read all parameters (Ctrl+R)</translation>
    </message>
    <message>
        <source>设置</source>
        <extracomment>Button: writes the selected parameters to the device.</extracomment>
        <translation>Write</translation>
    </message>
    <message>
        <source>设置当前选中参数 (Ctrl+W)</source>
        <translation>Write the selected parameters (Ctrl+W)</translation>
    </message>
    <message>
        <source>写入后回读校验</source>
        <translation>Read-back check</translation>
    </message>
    <message>
        <source>写入后读回已写参数，与写入值逐项比较</source>
        <translation>After a write, read the written parameters back and compare each with its written value</translation>
    </message>
    <message>
        <source>快速应答</source>
        <extracomment>Check box: a reply ends as soon as it is one whole frame.</extracomment>
        <translation>Fast replies</translation>
    </message>
    <message>
        <source>收到完整的数据包即结束等待，不再等待%1毫秒的静默</source>
        <translation>Stop waiting as soon as a whole frame has arrived, without waiting for %1 ms of silence</translation>
    </message>
    <message>
        <source>TCP连接设置</source>
        <translation>TCP connection</translation>
    </message>
    <message>
        <source>连接</source>
        <extracomment>Button: connects to the TCP maintenance port.</extracomment>
        <translation>Connect</translation>
    </message>
    <message>
        <source>断开</source>
        <extracomment>Button: ends the TCP maintenance connection.</extracomment>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>设备IP   </source>
        <translation>Device IP   </translation>
    </message>
    <message>
        <source>密码:</source>
        <extracomment>The maintenance password.</extracomment>
        <translation>Password:</translation>
    </message>
</context>
<context>
    <name>Comparison</name>
    <message>
        <source>设备值=%1</source>
        <extracomment>a differing row: the value the device holds</extracomment>
        <translation>device value=%1</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <extracomment>the log line of a differing row: the comparison&apos;s title, then the row</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>[%1通过，%2项一致]</source>
        <extracomment>%1 is the comparison&apos;s title (&quot;read-back check&quot;), %2 the number of rows that matched</extracomment>
        <translation>[%1 passed: %2 match]</translation>
    </message>
    <message>
        <source>[%1失败，%2项不一致]</source>
        <extracomment>%1 is the comparison&apos;s title (&quot;read-back check&quot;), %2 the number of rows that differ</extracomment>
        <translation>[%1 failed: %2 differ]</translation>
    </message>
    <message>
        <source>写入值</source>
        <extracomment>names the expected side of a read-back check&apos;s line: &quot;written value=HEX:…&quot;</extracomment>
        <translation>written value</translation>
    </message>
    <message>
        <source>文件值</source>
        <extracomment>names the expected side of a comparison&apos;s line: &quot;file value=HEX:…&quot;</extracomment>
        <translation>file value</translation>
    </message>
</context>
<context>
    <name>ConfigFile</name>
    <message>
        <source>文件超过 %1 MiB，不是参数或脚本文件</source>
        <translation>File larger than %1 MiB: not a parameter or script file</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>Not a regular file</translation>
    </message>
</context>
<context>
    <name>Connection</name>
    <message>
        <source>串口未打开</source>
        <extracomment>The status bar&apos;s panel while no serial port is open.</extracomment>
        <translation>Serial port not open</translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation>Serial port disconnected</translation>
    </message>
    <message>
        <source>打开串口</source>
        <extracomment>Button caption.</extracomment>
        <translation>Open port</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <extracomment>Button caption.</extracomment>
        <translation>Close port</translation>
    </message>
    <message>
        <source>%1打开成功,BaudRate=%2,参数=%3</source>
        <extracomment>%1 the port&apos;s name, %2 the baud rate, %3 the data format such as 8N1.</extracomment>
        <translation>%1 opened, BaudRate=%2, format=%3</translation>
    </message>
    <message>
        <source>%1打开失败</source>
        <translation>Opening %1 failed</translation>
    </message>
</context>
<context>
    <name>ControlConsole</name>
    <message>
        <source>请选择一个状态!</source>
        <translation>Choose a state first</translation>
    </message>
    <message>
        <source>DTU版本号=</source>
        <extracomment>Followed by the version the device gives.</extracomment>
        <translation>DTU version=</translation>
    </message>
    <message>
        <source>DTU版本号读取失败</source>
        <translation>DTU version read failed</translation>
    </message>
    <message>
        <source>IMEI读取失败</source>
        <translation>IMEI read failed</translation>
    </message>
    <message>
        <source>设备时钟读取成功</source>
        <translation>Device clock read</translation>
    </message>
    <message>
        <source>设备时钟读取失败</source>
        <translation>Device clock read failed</translation>
    </message>
    <message>
        <source>00-睡眠状态</source>
        <translation>00-Sleep</translation>
    </message>
    <message>
        <source>02-待机状态</source>
        <translation>02-Standby</translation>
    </message>
    <message>
        <source>05-GPRS状态</source>
        <translation>05-GPRS</translation>
    </message>
    <message>
        <source>信号读取失败</source>
        <translation>Signal strength read failed</translation>
    </message>
</context>
<context>
    <name>ControlTab</name>
    <message>
        <source>对话显示窗口</source>
        <translation>Dialogue display</translation>
    </message>
    <message>
        <source>DTU状态访问</source>
        <extracomment>Group of the device command buttons.</extracomment>
        <translation>DTU state access</translation>
    </message>
    <message>
        <source>读DTU状态</source>
        <translation>Read DTU state</translation>
    </message>
    <message>
        <source>设置DTU状态</source>
        <translation>Set DTU state</translation>
    </message>
    <message>
        <source>读取信号强度</source>
        <translation>Read signal strength</translation>
    </message>
    <message>
        <source>读取设备时钟</source>
        <translation>Read device clock</translation>
    </message>
    <message>
        <source>设置设备时钟</source>
        <translation>Set device clock</translation>
    </message>
    <message>
        <source>查询DTU版本/IMEI</source>
        <translation>Read version/IMEI</translation>
    </message>
</context>
<context>
    <name>DataCentreController</name>
    <message>
        <source>数据中心 连接：%1</source>
        <translation>Data centre connected: %1</translation>
    </message>
    <message>
        <source>数据中心 断开：%1</source>
        <translation>Data centre disconnected: %1</translation>
    </message>
    <message>
        <source>数据中心 %1</source>
        <extracomment>What a DTU sent to the data centre: the peer and the data.</extracomment>
        <translation>Data centre %1</translation>
    </message>
    <message>
        <source>数据中心 监听已停止</source>
        <translation>Data centre listener stopped</translation>
    </message>
    <message>
        <source>数据中心 正在监听 %1</source>
        <extracomment>%1 the address and port listened on.</extracomment>
        <translation>Data centre listening on %1</translation>
    </message>
    <message>
        <source>数据中心 监听失败：%1</source>
        <translation>Data centre listener failed: %1</translation>
    </message>
</context>
<context>
    <name>DefinitionFile</name>
    <message>
        <source>无法读取参数文件 %1：%2</source>
        <translation>Cannot read the parameter file %1: %2</translation>
    </message>
    <message>
        <source>参数文件 %1 格式错误，%2</source>
        <extracomment>%2 says where and why: &quot;line 3, column 7: …&quot;</extracomment>
        <translation>Parameter file %1 is malformed: %2</translation>
    </message>
    <message>
        <source>参数文件 %1 格式错误，第1行，第1列：文件内容应为一个JSON对象</source>
        <translation>Parameter file %1 is malformed: line 1, column 1: the file must hold one JSON object</translation>
    </message>
    <message>
        <source>参数配置程序 %1</source>
        <extracomment>the window&apos;s caption: the program&apos;s name, then the definition file&apos;s Title</extracomment>
        <translation>Parameter configuration %1</translation>
    </message>
    <message>
        <source>没有已调入的参数文件</source>
        <translation>No parameter file is loaded</translation>
    </message>
    <message>
        <source>参数号“%1”不是四位十六进制数，该行不会被读取或设置</source>
        <extracomment>%1 the CMDID as the file gives it</extracomment>
        <translation>the parameter id &quot;%1&quot; is not four hex digits; this row is neither read nor set</translation>
    </message>
    <message>
        <source>参数号 %1 是设备命令字，设置它会执行该命令，该行不会被读取或设置</source>
        <translation>the parameter id %1 is a device command word: setting it would run that command; this row is neither read nor set</translation>
    </message>
    <message>
        <source>参数值“%1”含有非十六进制字符，该行不会被读取或设置</source>
        <extracomment>%1 the PVALUE as the file gives it</extracomment>
        <translation>the value &quot;%1&quot; holds a character that is not a hex digit; this row is neither read nor set</translation>
    </message>
    <message>
        <source>参数文件 %1 第%2行和第%3行的参数号都是 %4，参数号重复</source>
        <extracomment>%1 the file, %2 and %3 line numbers, %4 the CMDID</extracomment>
        <translation>parameter file %1: lines %2 and %3 both have the parameter id %4; parameter ids repeat</translation>
    </message>
    <message>
        <source>参数文件 %1 第%2行，第%3列：%4</source>
        <extracomment>%1 the file, %2 line, %3 column, %4 what is wrong there</extracomment>
        <translation>parameter file %1, line %2, column %3: %4</translation>
    </message>
    <message>
        <source>参数文件 %1 的参数“%2”：%3</source>
        <extracomment>%1 the file, %2 the entry&apos;s name in Params, %3 what is wrong there</extracomment>
        <translation>parameter file %1, entry &quot;%2&quot;: %3</translation>
    </message>
</context>
<context>
    <name>DeviceActions</name>
    <message>
        <source>DTU状态=%1</source>
        <translation>DTU state=%1</translation>
    </message>
</context>
<context>
    <name>DeviceCommands</name>
    <message>
        <source>设置设备时钟=%1</source>
        <translation>Set device clock=%1</translation>
    </message>
    <message>
        <source>提示</source>
        <extracomment>Title of the question before restoring factory defaults or resetting the device.</extracomment>
        <translation>Note</translation>
    </message>
    <message>
        <source>真的要恢复出厂默认设置吗？</source>
        <translation>Really restore factory defaults?</translation>
    </message>
    <message>
        <source>真的要复位设备吗？</source>
        <translation>Really reset the device?</translation>
    </message>
    <message>
        <source>DTU状态=0,睡眠状态</source>
        <translation>DTU state=0, sleeping</translation>
    </message>
    <message>
        <source>DTU状态=1,未注册状态</source>
        <translation>DTU state=1, not registered</translation>
    </message>
    <message>
        <source>DTU状态=2,待机状态</source>
        <translation>DTU state=2, standby</translation>
    </message>
    <message>
        <source>DTU状态=3,PPP拨号状态</source>
        <translation>DTU state=3, PPP dialling</translation>
    </message>
    <message>
        <source>DTU状态=4,在线状态，未登录到数据中心</source>
        <translation>DTU state=4, online, not logged in to the data centre</translation>
    </message>
    <message>
        <source>DTU状态=5,在线状态，已登录到数据中心</source>
        <translation>DTU state=5, online, logged in to the data centre</translation>
    </message>
</context>
<context>
    <name>DisplayFilesController</name>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>日志文件 (*.log *.txt)</source>
        <translation>Log files (*.log *.txt)</translation>
    </message>
    <message>
        <source>已调入的脚本文件</source>
        <translation>the loaded script file</translation>
    </message>
    <message>
        <source>已调入的参数文件</source>
        <translation>the loaded parameter file</translation>
    </message>
    <message>
        <source>已调入的扩展参数文件</source>
        <translation>the loaded extended parameter file</translation>
    </message>
</context>
<context>
    <name>DisplayLog</name>
    <message>
        <source>不是普通文件</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>日志没有保存：%1
%2</source>
        <extracomment>%1 the file&apos;s path, %2 the reason.</extracomment>
        <translation>Log not saved: %1
%2</translation>
    </message>
</context>
<context>
    <name>Exchange</name>
    <message>
        <source>数据通道未打开，请先打开串口或建立TCP链接</source>
        <translation>No link is open: open the serial port or connect to the TCP maintenance port first</translation>
    </message>
    <message>
        <source>下行：</source>
        <extracomment>Label before the hex bytes sent to the device, in the log.</extracomment>
        <translation>Down: </translation>
    </message>
    <message>
        <source>上行：</source>
        <extracomment>Label before the hex bytes received from the device, in the log.</extracomment>
        <translation>Up: </translation>
    </message>
    <message>
        <source>PrevCmd()返回的前缀“%1”不是十六进制数字</source>
        <translation>the prefix &quot;%1&quot; that PrevCmd() returned is not hex digits</translation>
    </message>
    <message>
        <source>GetCmd(&quot;%1&quot;)返回的命令字“%2”不是十六进制数字</source>
        <extracomment>%1 the command&apos;s name, %2 what the script gave for it</extracomment>
        <translation>the command word &quot;%2&quot; that GetCmd(&quot;%1&quot;) returned is not hex digits</translation>
    </message>
</context>
<context>
    <name>ExtendedTab</name>
    <message>
        <source>读取</source>
        <extracomment>Button: reads every parameter from the device.</extracomment>
        <translation>Read</translation>
    </message>
    <message>
        <source>读取全部参数 (Ctrl+R)</source>
        <translation>Read all parameters (Ctrl+R)</translation>
    </message>
    <message>
        <source>设置</source>
        <extracomment>Button: writes the selected parameters to the device.</extracomment>
        <translation>Write</translation>
    </message>
    <message>
        <source>设置当前选中参数 (Ctrl+W)</source>
        <translation>Write the selected parameters (Ctrl+W)</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>文件夹</source>
        <extracomment>The type of a folder in the file dialog&apos;s list.</extracomment>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>Frame</name>
    <message>
        <source>命令帧过长：长度 %1 字节超过帧长度字段所能表示的 %2 字节，未发送</source>
        <translation>Command frame too long: its %1 bytes exceed the %2 bytes the frame&apos;s length field can hold; not sent</translation>
    </message>
</context>
<context>
    <name>JsonErrors</name>
    <message>
        <source>文本在JSON值之后还有多余内容</source>
        <translation>unexpected text after the JSON value</translation>
    </message>
    <message>
        <source>注释没有结束</source>
        <translation>unterminated comment</translation>
    </message>
    <message>
        <source>JSON嵌套层数过多</source>
        <translation>JSON nested too deeply</translation>
    </message>
    <message>
        <source>缺少JSON值</source>
        <translation>missing JSON value</translation>
    </message>
    <message>
        <source>无法识别的字符</source>
        <translation>unrecognised character</translation>
    </message>
    <message>
        <source>对象没有结束</source>
        <translation>unterminated object</translation>
    </message>
    <message>
        <source>此处应为逗号或 }</source>
        <translation>expected a comma or }</translation>
    </message>
    <message>
        <source>此处应为带引号的成员名</source>
        <translation>expected a quoted member name</translation>
    </message>
    <message>
        <source>成员名之后应为冒号</source>
        <translation>expected a colon after the member name</translation>
    </message>
    <message>
        <source>数组没有结束</source>
        <translation>unterminated array</translation>
    </message>
    <message>
        <source>此处应为逗号或 ]</source>
        <translation>expected a comma or ]</translation>
    </message>
    <message>
        <source>\u 之后应为四个十六进制数字</source>
        <translation>expected four hex digits after \u</translation>
    </message>
    <message>
        <source>字符串没有结束</source>
        <translation>unterminated string</translation>
    </message>
    <message>
        <source>字符串中有非法的转义符</source>
        <translation>invalid escape in a string</translation>
    </message>
    <message>
        <source>数字格式错误</source>
        <translation>malformed number</translation>
    </message>
    <message>
        <source>第%1行，第%2列：%3</source>
        <translation>line %1, column %2: %3</translation>
    </message>
    <message>
        <source>文件中的一个非文字字节与其后的字符相连，保存后无法原样读回</source>
        <extracomment>a save refused: a byte of the loaded file that is no text would run into the character after it</extracomment>
        <translation>a byte of the file that is no text would join the character after it; saved, the file would not read back as it is</translation>
    </message>
</context>
<context>
    <name>LanguageController</name>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>语言设置没有保存：设置文件无法写入</source>
        <translation>The language setting was not saved: the settings file cannot be written</translation>
    </message>
    <message>
        <source>下次启动时使用所选的语言</source>
        <extracomment>Shown in the language just left: the new one applies from the next start.</extracomment>
        <translation>The chosen language applies from the next start</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>语言(&amp;Y)</source>
        <translation>Lan&amp;guage</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>恢复出厂默认设置(&amp;D)</source>
        <translation>Restore factory &amp;defaults</translation>
    </message>
    <message>
        <source>复位设备(&amp;R)</source>
        <translation>&amp;Reset the device</translation>
    </message>
    <message>
        <source>文件操作(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>调入参数文件(&amp;O)</source>
        <translation>L&amp;oad parameter file</translation>
    </message>
    <message>
        <source>保存参数文件(&amp;S)</source>
        <translation>&amp;Save parameter file</translation>
    </message>
    <message>
        <source>批量写参数(&amp;W)</source>
        <translation>&amp;Write all parameters</translation>
    </message>
    <message>
        <source>与设备参数比较(&amp;C)</source>
        <translation>&amp;Compare with the device</translation>
    </message>
    <message>
        <source>保存显示内容(&amp;L)…</source>
        <translation>Save &amp;log and displays…</translation>
    </message>
    <message>
        <source>追加日志到文件(&amp;G)…</source>
        <translation>Append lo&amp;g to a file…</translation>
    </message>
    <message>
        <source>自动获取参数(&amp;A)</source>
        <translation>Read parameters &amp;automatically</translation>
    </message>
    <message>
        <source>数据中心监听(&amp;L)</source>
        <translation>Data centre &amp;listener</translation>
    </message>
    <message>
        <source>端口</source>
        <extracomment>The TCP port the data centre listens on.</extracomment>
        <translation>Port</translation>
    </message>
    <message>
        <source>开始监听(&amp;S)</source>
        <translation>&amp;Start listening</translation>
    </message>
</context>
<context>
    <name>MenuController</name>
    <message>
        <source>参数文件 (*.txt)</source>
        <translation>Parameter files (*.txt)</translation>
    </message>
    <message>
        <source>参数文件调入失败：%1
%2</source>
        <extracomment>%1 the file&apos;s path, %2 the reason.</extracomment>
        <translation>Parameter file load failed: %1
%2</translation>
    </message>
    <message>
        <source>已调入的脚本文件</source>
        <translation>the loaded script file</translation>
    </message>
</context>
<context>
    <name>PageTabsController</name>
    <message>
        <source>通过TCP连接无法将设备切换到接口参数表的通道，接口参数页读写的是设备当前所在的通道</source>
        <translation>The device could not be switched to the extended table&apos;s channel over the TCP connection; the extended tab reads and writes the channel the device is on</translation>
    </message>
</context>
<context>
    <name>ParamTable</name>
    <message>
        <source>参数号</source>
        <extracomment>column header</extracomment>
        <translation>ID</translation>
    </message>
    <message>
        <source>参数名称</source>
        <extracomment>column header</extracomment>
        <translation>Name</translation>
    </message>
    <message>
        <source>参数HEX值</source>
        <extracomment>column header</extracomment>
        <translation>Hex value</translation>
    </message>
    <message>
        <source>参数值</source>
        <extracomment>column header</extracomment>
        <translation>Value</translation>
    </message>
    <message>
        <source>参数说明</source>
        <extracomment>column header of the main table</extracomment>
        <translation>Description</translation>
    </message>
    <message>
        <source>参数相关说明</source>
        <extracomment>column header of the extended table</extracomment>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>ReadResults</name>
    <message>
        <source>[参数读取失败，设备无响应！]</source>
        <translation>[Parameter read failed: no response from the device]</translation>
    </message>
    <message>
        <source>[参数读取失败，返回数据包头非法！]</source>
        <translation>[Parameter read failed: invalid reply header]</translation>
    </message>
    <message>
        <source>[参数读取失败，返回数据包命令字非法！]</source>
        <translation>[Parameter read failed: wrong command word in the reply]</translation>
    </message>
    <message>
        <source>[参数读取失败，返回数据包校验错！]</source>
        <translation>[Parameter read failed: checksum error in the reply]</translation>
    </message>
    <message>
        <source>[参数读取中，请稍候...]</source>
        <translation>[Reading parameters, please wait...]</translation>
    </message>
    <message>
        <source>[参数读取完毕]</source>
        <translation>[Parameters read]</translation>
    </message>
    <message>
        <source>应答中缺少%1个参数，其值未读到</source>
        <extracomment>the log line after a read whose reply lacked some of the parameters asked for</extracomment>
        <translation>The reply lacked %1 parameters; their values were not read</translation>
    </message>
</context>
<context>
    <name>ReceivePoll</name>
    <message>
        <source>收：%1字节，发:%2字节</source>
        <translation>Received: %1 bytes, sent: %2 bytes</translation>
    </message>
</context>
<context>
    <name>ResultTexts</name>
    <message>
        <source>[工作模式切换成功]</source>
        <translation>[Work mode switched]</translation>
    </message>
    <message>
        <source>[工作模式切换失败]</source>
        <translation>[Work mode switch failed]</translation>
    </message>
    <message>
        <source>[工作模式切换失败，设备无响应！]</source>
        <translation>[Work mode switch failed: no response from the device]</translation>
    </message>
    <message>
        <source>[工作模式切换失败，非法的返回串！]</source>
        <translation>[Work mode switch failed: invalid reply]</translation>
    </message>
    <message>
        <source>[工作模式切换失败，返回帧校验错误！]</source>
        <translation>[Work mode switch failed: checksum error in the reply]</translation>
    </message>
    <message>
        <source>[工作模式切换失败，返回数据包命令字非法！]</source>
        <translation>[Work mode switch failed: wrong command word in the reply]</translation>
    </message>
    <message>
        <source>[参数设置成功]</source>
        <translation>[Parameters written]</translation>
    </message>
    <message>
        <source>[参数设置失败]</source>
        <translation>[Parameter write failed]</translation>
    </message>
    <message>
        <source>[参数设置失败，设备无响应！]</source>
        <translation>[Parameter write failed: no response from the device]</translation>
    </message>
    <message>
        <source>[参数设置失败，非法的返回串！]</source>
        <translation>[Parameter write failed: invalid reply]</translation>
    </message>
    <message>
        <source>[参数设置失败，返回帧校验错误！]</source>
        <translation>[Parameter write failed: checksum error in the reply]</translation>
    </message>
    <message>
        <source>[参数设置失败，返回数据包命令字非法！]</source>
        <translation>[Parameter write failed: wrong command word in the reply]</translation>
    </message>
    <message>
        <source>[复位设备成功]</source>
        <translation>[Device reset]</translation>
    </message>
    <message>
        <source>[复位设备失败]</source>
        <translation>[Device reset failed]</translation>
    </message>
    <message>
        <source>[复位设备失败，设备无响应！]</source>
        <translation>[Device reset failed: no response from the device]</translation>
    </message>
    <message>
        <source>[复位设备失败，非法的返回串！]</source>
        <translation>[Device reset failed: invalid reply]</translation>
    </message>
    <message>
        <source>[复位设备失败，返回帧校验错误！]</source>
        <translation>[Device reset failed: checksum error in the reply]</translation>
    </message>
    <message>
        <source>[复位设备失败，返回数据包命令字非法！]</source>
        <translation>[Device reset failed: wrong command word in the reply]</translation>
    </message>
    <message>
        <source>[状态读取失败，返回数据包命令字非法！]</source>
        <translation>[State read failed: wrong command word in the reply]</translation>
    </message>
    <message>
        <source>[信号读取失败，返回数据包命令字非法！]</source>
        <translation>[Signal strength read failed: wrong command word in the reply]</translation>
    </message>
    <message>
        <source>DTU状态读取失败</source>
        <translation>DTU state read failed</translation>
    </message>
    <message>
        <source>DTU状态读取失败，设备无响应！</source>
        <translation>DTU state read failed: no response from the device</translation>
    </message>
    <message>
        <source>DTU状态读取失败，参数错误！</source>
        <translation>DTU state read failed: invalid argument</translation>
    </message>
    <message>
        <source>DTU状态读取失败，返回帧校验错误！</source>
        <translation>DTU state read failed: checksum error in the reply</translation>
    </message>
    <message>
        <source>[状态设置成功]</source>
        <translation>[State set]</translation>
    </message>
    <message>
        <source>[状态设置失败]</source>
        <translation>[State set failed]</translation>
    </message>
    <message>
        <source>[状态设置失败，设备无响应！]</source>
        <translation>[State set failed: no response from the device]</translation>
    </message>
    <message>
        <source>[状态设置失败，参数错误！]</source>
        <translation>[State set failed: invalid argument]</translation>
    </message>
    <message>
        <source>[状态设置失败，返回帧校验错误！]</source>
        <translation>[State set failed: checksum error in the reply]</translation>
    </message>
    <message>
        <source>[设备时钟设置成功]</source>
        <translation>[Device clock set]</translation>
    </message>
    <message>
        <source>[设备时钟设置失败]</source>
        <translation>[Device clock set failed]</translation>
    </message>
    <message>
        <source>[设备时钟设置失败，设备无响应！]</source>
        <translation>[Device clock set failed: no response from the device]</translation>
    </message>
    <message>
        <source>[设备时钟设置失败，参数错误！]</source>
        <translation>[Device clock set failed: invalid argument]</translation>
    </message>
    <message>
        <source>[设备时钟设置失败，返回帧校验错误！]</source>
        <translation>[Device clock set failed: checksum error in the reply]</translation>
    </message>
</context>
<context>
    <name>Saving</name>
    <message>
        <source>这是%1，保存会把它覆盖</source>
        <extracomment>%1 names a loaded file, e.g. &quot;the loaded extended parameter file&quot;</extracomment>
        <translation>This is %1; saving would overwrite it</translation>
    </message>
    <message>
        <source>已调入的扩展参数文件</source>
        <extracomment>fills %1 of &quot;this is %1, saving would overwrite it&quot;</extracomment>
        <translation>the loaded extended parameter file</translation>
    </message>
    <message>
        <source>参数文件没有保存：%1
%2</source>
        <extracomment>%1 is the file&apos;s path, %2 the reason</extracomment>
        <translation>Parameter file not saved: %1
%2</translation>
    </message>
</context>
<context>
    <name>ScriptCodec</name>
    <message>
        <source>OnList中的参数值个数少于名称个数</source>
        <translation>OnList has fewer values than names</translation>
    </message>
    <message>
        <source>OnList不是有效的JSON：%1</source>
        <translation>OnList is not valid JSON: %1</translation>
    </message>
    <message>
        <source>OnList应为名称数组和参数值数组：%1</source>
        <extracomment>%1 is the OnList text as the file has it</extracomment>
        <translation>OnList must be an array of names and an array of values: %1</translation>
    </message>
</context>
<context>
    <name>ScriptHost</name>
    <message>
        <source>本次操作的脚本运行时间已超过%1秒，已被中止</source>
        <translation>The script ran longer than %1 s in this operation and was stopped</translation>
    </message>
    <message>
        <source>脚本运行超时，已被中止：%1</source>
        <translation>Script timed out and was stopped: %1</translation>
    </message>
</context>
<context>
    <name>SerialPortLink</name>
    <message>
        <source>请让管理员修改该设备的属组或权限（例如用 udev 规则）</source>
        <translation>Ask the administrator to change the device&apos;s group or permissions (with a udev rule, for example)</translation>
    </message>
    <message>
        <source>当前用户无权访问该串口 %1：%2</source>
        <extracomment>%1 the device&apos;s path, %2 what to do.</extracomment>
        <translation>The current user may not use the serial port %1: %2</translation>
    </message>
    <message>
        <source>请将用户加入 %1 组，然后重新登录</source>
        <translation>Add the user to the group %1, then log in again</translation>
    </message>
    <message>
        <source>当前用户无权访问该串口 %1（属主 %2，属组 %3，权限 %4）：%5</source>
        <extracomment>%1 the device&apos;s path, %2 its owner, %3 its group, %4 its mode in octal, %5 what to do.</extracomment>
        <translation>The current user may not use the serial port %1 (owner %2, group %3, permissions %4): %5</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>参数设置</source>
        <extracomment>Title of the question whether to write the changed parameters.</extracomment>
        <translation>Write parameters</translation>
    </message>
    <message>
        <source>您修改了参数，请问需要写入吗？</source>
        <translation>You have changed parameters: write them to the device?</translation>
    </message>
    <message>
        <source>请先将DTU断电，点击确定按钮(OK)后，立即给DTU上电</source>
        <translation>Switch the DTU off first, then click OK and switch it on again at once</translation>
    </message>
    <message>
        <source>回读校验</source>
        <extracomment>Title of the read-back check&apos;s report.</extracomment>
        <translation>Read-back check</translation>
    </message>
    <message>
        <source>参数比较</source>
        <extracomment>Title of the report comparing the parameters with the device.</extracomment>
        <translation>Parameter comparison</translation>
    </message>
    <message>
        <source>参数文件%1未能全部调入：调入%2个参数后，参数%3 %4出错，其后的参数未调入：%5</source>
        <extracomment>%1 the file, %2 how many of its parameters were loaded, %3 and %4 the id and the name of the parameter that failed, %5 why.</extracomment>
        <translation>The definition file %1 was not loaded whole: after %2 parameters, parameter %3 %4 failed and the parameters after it were not loaded: %5</translation>
    </message>
</context>
<context>
    <name>StatusBarController</name>
    <message>
        <source>工作模式切换 %1/%2</source>
        <extracomment>Status bar: the attempt and the number of attempts.</extracomment>
        <translation>Switching work mode %1/%2</translation>
    </message>
</context>
<context>
    <name>StatusBarView</name>
    <message>
        <source>串口状态</source>
        <extracomment>Status bar caption before the link&apos;s state.</extracomment>
        <translation>Port state</translation>
    </message>
    <message>
        <source>操作结果</source>
        <extracomment>Status bar caption before the last action&apos;s result.</extracomment>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>文件不存在</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>操作不被允许</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>This is a folder</translation>
    </message>
    <message>
        <source>路径中有一部分不是文件夹</source>
        <translation>Part of the path is not a folder</translation>
    </message>
    <message>
        <source>文件已存在</source>
        <translation>File already exists</translation>
    </message>
    <message>
        <source>文件名过长</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>符号链接层数过多</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>文件系统只读</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>Not enough disk space</translation>
    </message>
    <message>
        <source>超出磁盘配额</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>文件过大</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>打开的文件过多</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>输入输出错误</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>设备已被占用</source>
        <translation>Device in use by another program</translation>
    </message>
    <message>
        <source>设备不存在</source>
        <translation>Device not found</translation>
    </message>
    <message>
        <source>不是串口设备</source>
        <translation>Not a serial port</translation>
    </message>
    <message>
        <source>资源暂时不可用</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>连接被拒绝</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>连接被对方重置</source>
        <translation>Connection reset by the remote side</translation>
    </message>
    <message>
        <source>连接已中止</source>
        <translation>Connection aborted</translation>
    </message>
    <message>
        <source>连接已断开</source>
        <translation>Connection broken</translation>
    </message>
    <message>
        <source>连接超时</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>无法到达主机</source>
        <translation>Host unreachable</translation>
    </message>
    <message>
        <source>网络不可达</source>
        <translation>Network unreachable</translation>
    </message>
    <message>
        <source>网络已断开</source>
        <translation>Network is down</translation>
    </message>
    <message>
        <source>地址已被占用</source>
        <translation>Address already in use</translation>
    </message>
    <message>
        <source>地址不可用</source>
        <translation>Address not available</translation>
    </message>
    <message>
        <source>系统错误（错误码 %1）</source>
        <translation>System error (error code %1)</translation>
    </message>
</context>
<context>
    <name>TLineGet</name>
    <message>
        <source>%1 收到数据：%2%3</source>
        <extracomment>%1 the time, %2 the bytes in hex (when shown), %3 the bytes as text.</extracomment>
        <translation>%1 Received: %2%3</translation>
    </message>
</context>
<context>
    <name>TcpMaintenanceLink</name>
    <message>
        <source>TCP维护端口连接中...</source>
        <translation>Connecting to the TCP maintenance port...</translation>
    </message>
    <message>
        <source>TCP维护端口连接成功</source>
        <translation>Connected to the TCP maintenance port</translation>
    </message>
    <message>
        <source>TCP维护端口连接失败</source>
        <translation>TCP maintenance port connection failed</translation>
    </message>
    <message>
        <source>连接被拒绝</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>对方关闭了连接</source>
        <translation>The remote side closed the connection</translation>
    </message>
    <message>
        <source>找不到主机</source>
        <translation>Host not found</translation>
    </message>
    <message>
        <source>连接超时</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>网络错误</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>系统资源不足</source>
        <translation>Not enough system resources</translation>
    </message>
    <message>
        <source>地址已被占用</source>
        <translation>Address already in use</translation>
    </message>
    <message>
        <source>网络错误（错误码 %1）</source>
        <translation>Network error (error code %1)</translation>
    </message>
    <message>
        <source>未知的网络错误</source>
        <translation>Unknown network error</translation>
    </message>
</context>
<context>
    <name>TransparentConsole</name>
    <message>
        <source>重复发送次数无效</source>
        <translation>Invalid repeat count</translation>
    </message>
    <message>
        <source>文字输入窗口</source>
        <translation>Text input</translation>
    </message>
    <message>
        <source>文字输入窗口[HEX模式]</source>
        <translation>Text input [hex mode]</translation>
    </message>
    <message>
        <source>文字输入窗口(文本模式)</source>
        <translation>Text input (text mode)</translation>
    </message>
    <message>
        <source>%1 发送数据：%2[%3次]</source>
        <extracomment>A line of the dialogue display: %1 the time, %2 the data sent, %3 how many times.</extracomment>
        <translation>%1 Sent: %2[%3x]</translation>
    </message>
    <message>
        <source>HEX模式下只能输入十六进制数字（0-9、A-F）、空格和换行，没有发送任何数据</source>
        <translation>In HEX mode only hex digits (0-9, A-F), spaces and line breaks can be entered; nothing was sent</translation>
    </message>
</context>
<context>
    <name>TransparentTab</name>
    <message>
        <source> 显示十六进制值     </source>
        <translation> Show hex     </translation>
    </message>
    <message>
        <source>统计清零</source>
        <translation>Clear counts</translation>
    </message>
    <message>
        <source>重复发送次数       </source>
        <translation>Repeat count       </translation>
    </message>
    <message>
        <source>对话显示窗口</source>
        <translation>Dialogue display</translation>
    </message>
    <message>
        <source>停止发送</source>
        <translation>Stop sending</translation>
    </message>
    <message>
        <source>发送数据</source>
        <translation>Send</translation>
    </message>
</context>
<context>
    <name>WholeFile</name>
    <message>
        <source>不是普通文件</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>%1；原有内容也未能恢复（%2）</source>
        <translation>%1; the old content could not be restored either (%2)</translation>
    </message>
    <message>
        <source>符号链接指向的文件不存在</source>
        <translation>The file the symbolic link points to does not exist</translation>
    </message>
    <message>
        <source>文件名中有不是UTF-8的字节，请换一个文件名</source>
        <translation>The file name has bytes that are not UTF-8: choose another name</translation>
    </message>
</context>
<context>
    <name>WindowController</name>
    <message>
        <source>无法读取脚本文件 %1：%2
没有脚本，设备命令无法执行。</source>
        <translation>Cannot read the script file %1: %2
Without a script, device commands cannot run.</translation>
    </message>
</context>
<context>
    <name>WindowFrontend</name>
    <message>
        <source>【日志】
%1

【透明传输测试 对话显示窗口】
%2

【控制模式测试 对话显示窗口】
%3
</source>
        <extracomment>The saved displays: the log pane, then the dialogue displays of two tabs, each under a heading.</extracomment>
        <translation>[Log]
%1

[Transparent transmission: dialogue display]
%2

[Control mode: dialogue display]
%3
</translation>
    </message>
</context>
<context>
    <name>WriteResults</name>
    <message>
        <source>[参数设置成功]</source>
        <translation>[Parameters written]</translation>
    </message>
    <message>
        <source>[参数设置失败]</source>
        <translation>[Parameter write failed]</translation>
    </message>
    <message>
        <source>[参数设置失败，设备无响应！]</source>
        <translation>[Parameter write failed: no response from the device]</translation>
    </message>
    <message>
        <source>[参数设置失败，输入了非法内容！]</source>
        <translation>[Parameter write failed: invalid value entered]</translation>
    </message>
    <message>
        <source>[参数设置失败，返回帧校验错误！]</source>
        <translation>[Parameter write failed: checksum error in the reply]</translation>
    </message>
    <message>
        <source>[参数设置失败，返回数据包命令字非法！]</source>
        <translation>[Parameter write failed: wrong command word in the reply]</translation>
    </message>
    <message>
        <source>(空)</source>
        <extracomment>the value of a parameter that has none</extracomment>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>设置参数：%1=%2</source>
        <extracomment>the log line of one parameter&apos;s write: its name and value</extracomment>
        <translation>Writing parameter: %1=%2</translation>
    </message>
    <message>
        <source>正在设置，请稍候...</source>
        <translation>Writing, please wait...</translation>
    </message>
    <message>
        <source>[参数设置失败，数据通道已断开！]</source>
        <translation>[Parameter write failed: link lost]</translation>
    </message>
    <message>
        <source>[参数设置失败，参数表中没有可写入的参数！]</source>
        <translation>[Parameter write failed: the parameter table has no parameter to write]</translation>
    </message>
    <message>
        <source>%1 %2 未写入：没有读到或给定的数值</source>
        <extracomment>%1 the parameter&apos;s id, %2 its name</extracomment>
        <translation>%1 %2 not written: no value read or given</translation>
    </message>
</context>
</TS>
