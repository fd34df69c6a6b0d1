<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>tembrix::app::AboutPage</name>
    <message>
        <source>提取 DV 的时间日期，并制作字幕。</source>
        <translation>Reads the date and time of DV video and makes subtitles.</translation>
    </message>
    <message>
        <source>版本 %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>本程序是自由软件，使用者自担风险。</source>
        <translation>This program is free software; use it at your own risk.</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Tembrix</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tembrix::app::Dialogs</name>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tembrix</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tembrix::app::ExtractionPage</name>
    <message>
        <source>DV AVI 文件</source>
        <translation>DV file</translation>
    </message>
    <message>
        <source>DV DT 文件</source>
        <translation>Date-time list</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>打开 DV AVI 文件</source>
        <translation>Open DV file</translation>
    </message>
    <message>
        <source>DV AVI(*.avi)|*.avi|DV 视频 (*.avi *.dv *.dif *.mov *.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|原始 DV (*.dv *.dif)|*.dv;*.dif|QuickTime (*.mov)|*.mov|Matroska (*.mkv)|*.mkv|所有文件 (*.*)|*.*</source>
        <translation>DV AVI(*.avi)|*.avi|DV video (*.avi *.dv *.dif *.mov *.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|Raw DV (*.dv *.dif)|*.dv;*.dif|QuickTime (*.mov)|*.mov|Matroska (*.mkv)|*.mkv|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>保存 DV DateTime 文件</source>
        <translation>Save date-time list</translation>
    </message>
    <message>
        <source>DV DateTime(*.dvdt)|*.dvdt|所有文件 (*.*)|*.*</source>
        <translation>DV DateTime(*.dvdt)|*.dvdt|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>没有要读取的 DV 文件：请在“DV AVI 文件”中填写它的名字。</source>
        <translation>No DV file to read: fill in its name under &quot;DV file&quot;.</translation>
    </message>
    <message>
        <source>没有要写入的列表文件：请在“DV DT 文件”中填写它的名字。</source>
        <translation>No list file to write: fill in its name under &quot;Date-time list&quot;.</translation>
    </message>
</context>
<context>
    <name>tembrix::app::FileNameBox</name>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
</context>
<context>
    <name>tembrix::app::MainWindow</name>
    <message>
        <source>1. 提取 DV 时间日期</source>
        <translation>1. Read DV dates</translation>
    </message>
    <message>
        <source>2. 制作字幕</source>
        <translation>2. Subtitles</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>已停止：%1 条记录，%2 帧</source>
        <translation>Stopped: %1 records, %2 frames</translation>
    </message>
    <message>
        <source>完成：%1 条记录，%2 帧</source>
        <translation>Done: %1 records, %2 frames</translation>
    </message>
    <message>
        <source>，%1 段录像</source>
        <translation>, %1 recordings</translation>
    </message>
    <message>
        <source>，%1 帧无法读取</source>
        <translation>, %1 unreadable</translation>
    </message>
    <message>
        <source>视频容器中的帧时间不可信，帧按读取的顺序编号。</source>
        <translation>The container&apos;s frame times are implausible; frames are numbered in the order they were read.</translation>
    </message>
    <message>
        <source>文件在第 %1 帧后结束，而其索引列有 %2 帧（文件不完整）。</source>
        <translation>The file ends after frame %1 of the %2 its index lists (file truncated).</translation>
    </message>
    <message>
        <source>%1 帧无法读取，列表中它们没有日期。</source>
        <translation>%1 frames could not be read; they have no date in the list.</translation>
    </message>
    <message>
        <source>没有一帧含有录制日期。</source>
        <translation>No frame holds a recording date.</translation>
    </message>
    <message>
        <source>已写入 %1 条字幕：%2</source>
        <translation>Wrote %1 subtitles: %2</translation>
    </message>
    <message>
        <source>Tembrix</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tembrix::app::Messages</name>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read file %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create file %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write to %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid file name - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a date-time list (line 1: %2); tembrix-cli extract makes one from a DV video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not finished (no end-frame line): its last record only ends it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has too few one-second steps to tell its video standard: PAL is used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the subtitle file %1 is the date-time list itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: line %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid data found when processing input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a media file (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no DV video stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no DV frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tembrix::app::SubtitlePage</name>
    <message>
        <source>字幕预设</source>
        <translation>Subtitle preset</translation>
    </message>
    <message>
        <source>字幕格式</source>
        <translation>Subtitle template</translation>
    </message>
    <message>
        <source>月份</source>
        <translation>Months</translation>
    </message>
    <message>
        <source>星期</source>
        <translation>Weekdays</translation>
    </message>
    <message>
        <source>Sonic Scenarist 预设</source>
        <translation>Sonic Scenarist preset</translation>
    </message>
    <message>
        <source>字幕类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>DV DT 文件</source>
        <translation>List</translation>
    </message>
    <message>
        <source>字幕文件</source>
        <translation>Subtitles</translation>
    </message>
    <message>
        <source>图片目录</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>选项页 1</source>
        <translation>Options 1</translation>
    </message>
    <message>
        <source>选项页 2</source>
        <translation>Options 2</translation>
    </message>
    <message>
        <source>打开预设</source>
        <translation>Open preset</translation>
    </message>
    <message>
        <source>保存预设</source>
        <translation>Save preset</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>时间标志显示变化的单位:</source>
        <translation>New subtitle every:</translation>
    </message>
    <message>
        <source>两位数字年份的起止:</source>
        <translation>Two-digit years:</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>TV 制式</source>
        <translation>TV system</translation>
    </message>
    <message>
        <source>AM 符号</source>
        <translation>AM text</translation>
    </message>
    <message>
        <source>PM 符号</source>
        <translation>PM text</translation>
    </message>
    <message>
        <source>无日期的帧</source>
        <translation>Undated frames</translation>
    </message>
    <message>
        <source>时钟校正</source>
        <translation>Clock correction</translation>
    </message>
    <message>
        <source>列表中的第一天是:</source>
        <translation>List starts on:</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>内边框</source>
        <translation>Inner</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>外边框</source>
        <translation>Outer</translation>
    </message>
    <message>
        <source>字幕位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>左</source>
        <translation>X</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>图片尺寸</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>视频尺寸</source>
        <translation>Video size</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>显示开始</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Sonic Scenarist 设置页</source>
        <translation>Sonic Scenarist pages</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>打开 DV DateTime 文件</source>
        <translation>Open date-time list</translation>
    </message>
    <message>
        <source>DV DateTime(*.dvdt)|*.dvdt|所有文件 (*.*)|*.*</source>
        <translation>DV DateTime(*.dvdt)|*.dvdt|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>保存图片的目录</source>
        <translation>Folder for the pictures</translation>
    </message>
    <message>
        <source>秒钟</source>
        <translation>second</translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>小时</source>
        <translation>hour</translation>
    </message>
    <message>
        <source>日</source>
        <translation>day</translation>
    </message>
    <message>
        <source>月</source>
        <translation>month</translation>
    </message>
    <message>
        <source>年</source>
        <translation>year</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>隐藏</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>沿用前一字幕</source>
        <translation>Keep previous</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>文字区域</source>
        <translation>Text area</translation>
    </message>
    <message>
        <source>全屏幕</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>非强制</source>
        <translation>Not forced</translation>
    </message>
    <message>
        <source>强制</source>
        <translation>Forced</translation>
    </message>
    <message>
        <source>无限的</source>
        <translation>Open-ended</translation>
    </message>
    <message>
        <source>简单的</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>如果ReelDVD、Scenarist NT报错，请尝试</source>
        <translation>If ReelDVD or Scenarist NT reports an error, try</translation>
    </message>
    <message>
        <source>减小字幕的“上”、“左”、或字体大小。</source>
        <translation>a smaller top, left or font size.</translation>
    </message>
    <message>
        <source>预设文件 (*.ini)|*.ini|所有文件 (*.*)|*.*</source>
        <translation>Presets (*.ini)|*.ini|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Sonic Scenarist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AM/PM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
