<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>tembrix::app::AboutPage</name>
    <message>
        <source>Tembrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提取 DV 的时间日期，并制作字幕。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>版本 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本程序是自由软件，使用者自担风险。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tembrix::app::ArchivePage</name>
    <message>
        <source>输入的文件和文件夹（可拖放到此处）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入的文件和文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输出目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>空：写在每个输入文件旁边</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择输出目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存归档文件的目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字幕格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入字幕：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入 Matroska</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入 Matroska 文件（带日期字幕轨和章节）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认显示日期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认显示日期字幕轨</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日期字幕轨的语言（ISO 639-2，例如 chi、eng、und）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日期字幕轨的语言</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用的字幕设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始归档</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止归档</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>进度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>归档进度：每个文件一行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>归档结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加 DV 视频文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DV 视频 (*.avi *.dv *.dif *.mov *.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|所有文件 (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加含有 DV 视频的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字幕设置（第 2 页）：%1；%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV 自动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有要归档的文件：请添加文件或文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请选择至少一种字幕格式或 Matroska</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>剩余 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>进行中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>完成（%n 条警告）</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>跳过：已是最新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跳过：不是 DV 视频</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>跳过：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>失败：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完成 %1，跳过 %2，失败 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，停止 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>；另有 %n 个其他文件未处理</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>未能开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无日期的帧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>沿用前一字幕</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tembrix::app::Dialogs</name>
    <message>
        <source>Information</source>
        <translation>信息</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DV DT 文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开 DV AVI 文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DV AVI(*.avi)|*.avi|DV 视频 (*.avi *.dv *.dif *.mov *.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|原始 DV (*.dv *.dif)|*.dv;*.dif|QuickTime (*.mov)|*.mov|Matroska (*.mkv)|*.mkv|所有文件 (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存 DV DateTime 文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DV DateTime(*.dvdt)|*.dvdt|所有文件 (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有要读取的 DV 文件：请在“DV AVI 文件”中填写它的名字。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有要写入的列表文件：请在“DV DT 文件”中填写它的名字。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tembrix::app::FileNameBox</name>
    <message>
        <source>浏览</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tembrix::app::MainWindow</name>
    <message>
        <source>Tembrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. 提取 DV 时间日期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. 制作字幕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已停止：%1，%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>完成：%1，%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n 条记录</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 帧</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>，%n 段录像</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>，%1 帧无法读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频容器中的帧时间不可信，帧按读取的顺序编号。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件在第 %1 帧后结束，而其索引列有 %2 帧（文件不完整）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n 帧不在索引或前一帧所指之处（文件丢失或多出了字节，或索引损坏），已按帧头找到。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 帧无法读取，列表中它们没有日期。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>没有一帧含有录制日期。</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>已写入 %n 条字幕：%1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>3. 归档</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这些日期是 FFmpeg 的 DV 封装器写入的，不是摄像机记录的；复制时用 -f rawvideo 可保留摄像机的日期。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>月份和星期的名称现在是英文的，{n} 和 {dw} 显示英文名称。改用中文名称（一月…十二月，星期日…星期六）吗？
以后也可以在“2. 制作字幕”的选项 2 中点“中文名称”。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tembrix::app::Messages</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>无法打开文件 %1</translation>
    </message>
    <message>
        <source>Cannot open file %1 (%2)</source>
        <translation>无法打开文件 %1（%2）</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>无法打开文件 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read file %1: %2</source>
        <translation>无法读取文件 %1：%2</translation>
    </message>
    <message>
        <source>Cannot open folder %1: %2</source>
        <translation>无法打开文件夹 %1：%2</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>无法创建文件 %1</translation>
    </message>
    <message>
        <source>Cannot create file %1 (%2)</source>
        <translation>无法创建文件 %1（%2）</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>Unable to write to %1 (%2)</source>
        <translation>无法写入 %1（%2）</translation>
    </message>
    <message>
        <source>Invalid file name - %1</source>
        <translation>无效的文件名 - %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>“%1”不是有效的整数值</translation>
    </message>
    <message>
        <source>a symbolic link: a batch does not follow links at the names it gives its outputs</source>
        <translation>是一个符号链接：批量处理不跟随它自己命名的输出处的链接</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>Invalid data found when processing input</source>
        <translation>处理输入时发现无效数据</translation>
    </message>
    <message>
        <source>not a media file (%1)</source>
        <translation>不是媒体文件（%1）</translation>
    </message>
    <message>
        <source>it is %1, not AVI, DV, QuickTime/MP4 or Matroska</source>
        <translation>它是 %1，不是 AVI、DV、QuickTime/MP4 或 Matroska</translation>
    </message>
    <message>
        <source>it is %1, not a video container</source>
        <translation>它是 %1，不是视频容器</translation>
    </message>
    <message>
        <source>no DV video stream</source>
        <translation>没有 DV 视频流</translation>
    </message>
    <message>
        <source>no DV frames</source>
        <translation>没有 DV 帧</translation>
    </message>
    <message>
        <source>it holds %1 video, not DV</source>
        <translation>它包含的是 %1 视频，不是 DV</translation>
    </message>
    <message>
        <source>it holds no video</source>
        <translation>它不包含视频</translation>
    </message>
    <message>
        <source>no DV decoder in libavcodec</source>
        <translation>libavcodec 中没有 DV 解码器</translation>
    </message>
    <message>
        <source>the file ends within a frame</source>
        <translation>文件在一帧的中间结束</translation>
    </message>
    <message>
        <source>no frame could be read</source>
        <translation>没有一帧能够读取</translation>
    </message>
    <message>
        <source>frame %1: %2</source>
        <translation>帧 %1：%2</translation>
    </message>
    <message>
        <source>cannot convert the frame to RGB</source>
        <translation>无法把此帧转换为 RGB</translation>
    </message>
    <message>
        <source>%1 is not a date-time list (line 1: %2); tembrix-cli extract makes one from a DV video</source>
        <translation>%1 不是日期时间列表（第 1 行：%2）；在第 1 页从 DV 视频提取一个</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>空</translation>
    </message>
    <message>
        <source>binary data, not text</source>
        <translation>二进制数据，不是文本</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>%1: line %2: %3</source>
        <translation>%1：第 %2 行：%3</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>frame %1: the frames of a list count from 1</source>
        <translation>帧 %1：列表的帧从 1 开始计数</translation>
    </message>
    <message>
        <source>frame %1 does not come after frame %2 of line %3</source>
        <translation>帧 %1 不在第 %3 行的帧 %2 之后</translation>
    </message>
    <message>
        <source>the end frame %1 is before frame %2 of line %3, the last record</source>
        <translation>结束帧 %1 在最后一条记录（第 %3 行）的帧 %2 之前</translation>
    </message>
    <message>
        <source>a date-time list of over 4 GB is not taken</source>
        <translation>不接受超过 4 GB 的日期时间列表</translation>
    </message>
    <message>
        <source>%1 was not finished (no end-frame line): its last record only ends it</source>
        <translation>%1 没有写完（缺少结束帧行）：由它的最后一条记录结束</translation>
    </message>
    <message>
        <source>the list %1 has too few one-second steps to tell its video standard: PAL is used</source>
        <translation>列表 %1 中相隔一秒的记录太少，无法判断视频制式：使用 PAL</translation>
    </message>
    <message>
        <source>the list %1 steps one second every %2 frames, which is %3, but the video standard is %4: the subtitle times will drift</source>
        <translation>列表 %1 每 %2 帧前进一秒，即 %3，但视频制式是 %4：字幕时间会逐渐偏移</translation>
    </message>
    <message>
        <source>the subtitle file %1 is the date-time list itself</source>
        <translation>字幕文件 %1 就是日期时间列表本身</translation>
    </message>
    <message>
        <source>the date-time list %1 is the video itself</source>
        <translation>日期时间列表 %1 就是视频本身</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a clock correction: give an offset like -1d2h30m or a date and time like 2004-05-06 07:08:09</source>
        <translation>“%1”不是时钟校正：请给出偏移量（如 -1d2h30m）或日期时间（如 2004-05-06 07:08:09）</translation>
    </message>
    <message>
        <source>the clock correction takes %1 beyond the calendar&apos;s years 1 to 9999</source>
        <translation>时钟校正把 %1 移出了日历的 1 至 9999 年</translation>
    </message>
    <message>
        <source>the clock correction takes %1 to %2, outside the years %3 to %4 that two-digit years stand for</source>
        <translation>时钟校正把 %1 移到 %2，超出了两位年份所代表的 %3 至 %4 年</translation>
    </message>
    <message>
        <source>the template holds %1; it is shown as written</source>
        <translation>模板中含有%1；它按原样显示</translation>
    </message>
    <message>
        <source>the template holds %1; they are shown as written</source>
        <translation>模板中含有%1；它们按原样显示</translation>
    </message>
    <message>
        <source>unclosed brace in &apos;%1&apos;</source>
        <translation>“%1”中未闭合的花括号</translation>
    </message>
    <message>
        <source>unknown placeholder %1</source>
        <translation>未知的占位符 %1</translation>
    </message>
    <message>
        <source>the container&apos;s frame times are implausible; frames are numbered in the order they were read</source>
        <translation>容器中的帧时间不可信；帧按读取的顺序编号</translation>
    </message>
    <message>
        <source>ends after frame %1 of the %2 its index lists (file truncated)</source>
        <translation>在其索引所列 %2 帧中的第 %1 帧后结束（文件被截断）</translation>
    </message>
    <message>
        <source>%1 frame was not where the index or the frame before put it (bytes lost or added, or a damaged index); found by its header</source>
        <translation>%1 帧不在索引或前一帧所指的位置（字节丢失或多出，或索引损坏）；已按其帧头找到</translation>
    </message>
    <message>
        <source>%1 frames were not where the index or the frame before put them (bytes lost or added, or a damaged index); found by their headers</source>
        <translation>%1 帧不在索引或前一帧所指的位置（字节丢失或多出，或索引损坏）；已按它们的帧头找到</translation>
    </message>
    <message>
        <source>%1 frame could not be read</source>
        <translation>%1 帧无法读取</translation>
    </message>
    <message>
        <source>%1 frames could not be read</source>
        <translation>%1 帧无法读取</translation>
    </message>
    <message>
        <source>no recording date found in any frame</source>
        <translation>没有一帧含有录制日期</translation>
    </message>
    <message>
        <source>the dates in its frames were written by FFmpeg&apos;s DV muxer, not by the camcorder; copy with `-f rawvideo` to keep the camcorder&apos;s</source>
        <translation>其帧中的日期是 FFmpeg 的 DV 封装器写入的，不是摄像机记录的；复制时用 `-f rawvideo` 可保留摄像机的日期</translation>
    </message>
    <message>
        <source>video size</source>
        <translation>视频尺寸</translation>
    </message>
    <message>
        <source>measured subtitle picture</source>
        <translation>测得的字幕图片</translation>
    </message>
    <message>
        <source>The %1 %2 x %3 is outside the picture sizes video has: width and height 1 to %4</source>
        <translation>%1 %2 × %3 超出了视频可有的图片尺寸：宽和高为 1 至 %4</translation>
    </message>
    <message>
        <source>the pictures folder %1 holds a control character (a line break, a tab), which a subtitle script cannot name: choose another folder</source>
        <translation>图片文件夹 %1 含有控制字符（换行符、制表符），字幕脚本无法写出它的名字：请选择另一个文件夹</translation>
    </message>
    <message>
        <source>the script %1 has no folder for its pictures: name one</source>
        <translation>脚本 %1 没有存放图片的文件夹：请指定一个</translation>
    </message>
    <message>
        <source>the subtitle pictures would be %1 x %2 pixels; spumux reads at most %3 x %4 (a smaller font or a shorter template helps)</source>
        <translation>字幕图片将是 %1 × %2 像素；spumux 最多读取 %3 × %4（换用较小的字体或较短的模板可以解决）</translation>
    </message>
    <message>
        <source>%1 cannot be written into an XML file</source>
        <translation>%1 无法写入 XML 文件</translation>
    </message>
    <message>
        <source>The font size %1 of &quot;%2&quot; is outside the sizes a subtitle can have: %3 to %4 points</source>
        <translation>“%2”的字号 %1 超出了字幕可有的字号：%3 至 %4 磅</translation>
    </message>
    <message>
        <source>The font size %1 of &quot;%2&quot; in %3 is outside the sizes a subtitle can have: %4 to %5 points</source>
        <translation>%3 中“%2”的字号 %1 超出了字幕可有的字号：%4 至 %5 磅</translation>
    </message>
    <message>
        <source>the font name &apos;%1&apos; holds a comma or a control character, which no subtitle font can take</source>
        <translation>字体名“%1”含有逗号或控制字符，字幕字体不能含有它们</translation>
    </message>
    <message>
        <source>the font name &apos;%1&apos; of &quot;%2&quot; in %3 holds a comma or a control character, which no subtitle font can take</source>
        <translation>%3 中“%2”的字体名“%1”含有逗号或控制字符，字幕字体不能含有它们</translation>
    </message>
    <message>
        <source>%1 holds no preset: none of its sections is one a preset keeps (&quot;%2&quot;, &quot;%3&quot; and the like); tembrix-cli preset save makes one</source>
        <translation>%1 不含预设：它的节都不是预设保存的节（“%2”、“%3”等）；用“保存预设”可以保存一个</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot;: %3</source>
        <translation>%1：“%2”：%3</translation>
    </message>
    <message>
        <source>A line of the INI file is longer than 4 GiB</source>
        <translation>INI 文件中有一行超过 4 GiB</translation>
    </message>
    <message>
        <source>cannot scale a picture of %1 x %2 pixels</source>
        <translation>无法缩放 %1 × %2 像素的图片</translation>
    </message>
    <message>
        <source>the Matroska file %1 is the input itself; choose another folder with -d</source>
        <translation>Matroska 文件 %1 就是输入本身；请选择另一个输出文件夹</translation>
    </message>
    <message>
        <source>the MP4 file %1 is the input itself; choose another folder with -d</source>
        <translation>MP4 文件 %1 就是输入本身；请选择另一个输出文件夹</translation>
    </message>
    <message>
        <source>an MP4 file is rewritten at its end (faststart): %1 must be a regular file</source>
        <translation>MP4 文件在结尾处重写（faststart）：%1 必须是普通文件</translation>
    </message>
    <message>
        <source>this FFmpeg has no %1 filter</source>
        <translation>此 FFmpeg 没有 %1 滤镜</translation>
    </message>
    <message>
        <source>this FFmpeg has no libx264 encoder</source>
        <translation>此 FFmpeg 没有 libx264 编码器</translation>
    </message>
    <message>
        <source>libx264 refused preset &apos;%1&apos; or the picture</source>
        <translation>libx264 拒绝了预设“%1”或图像</translation>
    </message>
    <message>
        <source>cannot mark the date track of %1</source>
        <translation>无法标记 %1 的日期轨道</translation>
    </message>
    <message>
        <source>the output folder %1 does not exist</source>
        <translation>输出文件夹 %1 不存在</translation>
    </message>
    <message>
        <source>libass cannot be set up</source>
        <translation>无法设置 libass</translation>
    </message>
    <message>
        <source>libass cannot read the ASS subtitle</source>
        <translation>libass 无法读取 ASS 字幕</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an ISO 639-2 language code: give its three lowercase letters, in either form where it has two (ger or deu, chi or zho), or und when it is not known</source>
        <translation>“%1”不是 ISO 639-2 语言代码：请给出它的三个小写字母，有两种写法的任选其一（ger 或 deu，chi 或 zho），不知道时用 und</translation>
    </message>
    <message>
        <source>the date track&apos;s language %1</source>
        <translation>日期轨道的语言：%1</translation>
    </message>
    <message>
        <source>stream %1 (%2, %3) is left out: Matroska holds video, audio, subtitles and attachments</source>
        <translation>流 %1（%2，%3）未复制：Matroska 只容纳视频、音频、字幕和附件</translation>
    </message>
    <message>
        <source>%1 damaged frame left out of the copy (the demuxer rejected it)</source>
        <translation>%1 个损坏的帧未复制（解封装器拒绝了它）</translation>
    </message>
    <message>
        <source>%1 damaged frames left out of the copy (the demuxer rejected them)</source>
        <translation>%1 个损坏的帧未复制（解封装器拒绝了它们）</translation>
    </message>
    <message>
        <source>the second stereo pair is silent and left out of the MP4 file</source>
        <translation>第二对立体声声道无声，未写入 MP4 文件</translation>
    </message>
    <message>
        <source>frame %1 is past the end of %2</source>
        <translation>帧 %1 超出了 %2 的末尾</translation>
    </message>
    <message>
        <source>frame %1 is past the end of %2 (it has %3 frames)</source>
        <translation>帧 %1 超出了 %2 的末尾（它有 %3 帧）</translation>
    </message>
    <message>
        <source>cannot compress a picture</source>
        <translation>无法压缩图片</translation>
    </message>
    <message>
        <source>no inputs</source>
        <translation>没有输入</translation>
    </message>
    <message>
        <source>unknown subtitle format &apos;%1&apos;</source>
        <translation>未知的字幕格式“%1”</translation>
    </message>
    <message>
        <source>standard input is read once: %1 needs a file</source>
        <translation>标准输入只能读取一次：%1 需要一个文件</translation>
    </message>
    <message>
        <source>standard input is read once: --mkv needs a file (%1 not written)</source>
        <translation>标准输入只能读取一次：--mkv 需要一个文件（未写入 %1）</translation>
    </message>
    <message>
        <source>a shard that writes video files (--mkv, --mp4, --split) needs the time zone the tapes were filmed in (--time-zone) for their recording date: the nodes of a cluster usually run in UTC, and each node would date the files by its own</source>
        <translation>写入视频文件（--mkv、--mp4、--split）的分片需要磁带拍摄地的时区（--time-zone）来确定录制日期：集群的节点通常以 UTC 运行，每个节点会按自己的时区给文件定日期</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a shard: give K/N with 1 &lt;= K &lt;= N, such as 3/8</source>
        <translation>“%1”不是分片：请给出 K/N，1 &lt;= K &lt;= N，例如 3/8</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a time zone: give an offset like +08:00 or a zone name like Asia/Shanghai</source>
        <translation>“%1”不是时区：请给出偏移量（如 +08:00）或时区名（如 Asia/Shanghai）</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>its output %1 is the video itself</source>
        <translation>它的输出 %1 就是视频本身</translation>
    </message>
    <message>
        <source>its outputs would overwrite those of %1</source>
        <translation>它的输出会覆盖 %1 的输出</translation>
    </message>
    <message>
        <source>up to date</source>
        <translation>已是最新</translation>
    </message>
    <message>
        <source>no DV files in this folder</source>
        <translation>此文件夹中没有 DV 文件</translation>
    </message>
    <message>
        <source>not DV video</source>
        <translation>不是 DV 视频</translation>
    </message>
    <message>
        <source>%1: the next run will redo this file</source>
        <translation>%1：下次运行将重做此文件</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>不允许的操作</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>没有那个文件或目录</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>Bad file descriptor</source>
        <translation>错误的文件描述符</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>无法分配内存</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是目录</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是一个目录</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有空间</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>符号链接的层数过多</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>tembrix::app::PreviewWindow</name>
    <message>
        <source>DVD 播放器的显示：字幕图片按调色板颜色和对比度与视频混合</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>libass 的显示（mpv、VLC、FFmpeg 所用）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>普通播放器样式（白字黑边，底部居中）：外观由播放器决定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字幕预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频帧和字幕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上一条记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一条记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择视频</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先选择日期时间列表文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开 DV 视频</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DV 视频 (*.avi;*.dv;*.dif;*.mov;*.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|所有文件 (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录 %1/%2：%3（第 %4 帧）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 帧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此帧没有字幕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>预览字幕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在视频上预览字幕，不写任何文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无日期</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tembrix::app::SubtitleFileDialog</name>
    <message>
        <source>Save Subtitle file</source>
        <translation>保存字幕文件</translation>
    </message>
    <message>
        <source>Save Subtitle script</source>
        <translation>保存字幕脚本</translation>
    </message>
    <message>
        <source>Save spumux file</source>
        <translation>保存 spumux 文件</translation>
    </message>
    <message>
        <source>MicroDVD Subtitles (*.sub)|*.sub|All files (*.*)|*.*</source>
        <translation>MicroDVD 字幕 (*.sub)|*.sub|所有文件 (*.*)|*.*</translation>
    </message>
    <message>
        <source>Sonic Scenarist Script (*.sst)|*.sst|All files (*.*)|*.*</source>
        <translation>Sonic Scenarist 脚本 (*.sst)|*.sst|所有文件 (*.*)|*.*</translation>
    </message>
    <message>
        <source>SubRip Subtitles (*.srt)|*.srt|All files (*.*)|*.*</source>
        <translation>SRT 字幕 (*.srt)|*.srt|所有文件 (*.*)|*.*</translation>
    </message>
    <message>
        <source>WebVTT Subtitles (*.vtt)|*.vtt|All files (*.*)|*.*</source>
        <translation>WebVTT 字幕 (*.vtt)|*.vtt|所有文件 (*.*)|*.*</translation>
    </message>
    <message>
        <source>Advanced SubStation Alpha (*.ass)|*.ass|All files (*.*)|*.*</source>
        <translation>ASS 字幕 (*.ass)|*.ass|所有文件 (*.*)|*.*</translation>
    </message>
    <message>
        <source>spumux Subtitles (*.xml)|*.xml|All files (*.*)|*.*</source>
        <translation>spumux 字幕 (*.xml)|*.xml|所有文件 (*.*)|*.*</translation>
    </message>
    <message>
        <source>All files (*.*)|*.*</source>
        <translation>所有文件 (*.*)|*.*</translation>
    </message>
</context>
<context>
    <name>tembrix::app::SubtitlePage</name>
    <message>
        <source>字幕预设</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字幕格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>月份</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sonic Scenarist 预设</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字幕类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DV DT 文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字幕文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项页 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项页 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开预设</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存预设</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间标志显示变化的单位:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>两位数字年份的起止:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV 制式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AM 符号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PM 符号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无日期的帧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时钟校正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>列表中的第一天是:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>颜色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>对比度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>内边框</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>外边框</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字幕位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片尺寸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>视频尺寸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宽度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sonic Scenarist 设置页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sonic Scenarist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开 DV DateTime 文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DV DateTime(*.dvdt)|*.dvdt|所有文件 (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存图片的目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>秒钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>小时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AM/PM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>年</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>沿用前一字幕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期一</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期二</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期三</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期四</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期五</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期六</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字区域</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全屏幕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>非强制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>强制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无限的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>简单的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>如果ReelDVD、Scenarist NT报错，请尝试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>减小字幕的“上”、“左”、或字体大小。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>预设文件 (*.ini)|*.ini|所有文件 (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>打开%1</translation>
    </message>
    <message>
        <source>Save %1</source>
        <translation>保存%1</translation>
    </message>
    <message>
        <source> {H} - 24 小时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {h} - 12 小时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {M},{m} - 分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {S},{s} - 秒钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {AM},{PM} - 根据列表中的 AM 或 PM </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {Y} - 4位数字年份</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {y} - 2位数字年份</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {N} - 月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {n} - 按列表中的月份字符串</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {D},{d} - 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {DW},{dw} - 星期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {HH}, {hh}, {MM}, {mm}, {SS}, {ss} - 加零位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {H}, {h}, {M}, {m}, {S}, {s} - 不加零位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {NN}, {DD}, {dd} - 加零位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> {N}, {D}, {d} - 不加零位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitles Preset</source>
        <translation>字幕预设</translation>
    </message>
    <message>
        <source>Subtitles format</source>
        <translation>字幕格式</translation>
    </message>
    <message>
        <source>Months list</source>
        <translation>月份列表</translation>
    </message>
    <message>
        <source>AM symbol</source>
        <translation>AM 符号</translation>
    </message>
    <message>
        <source>PM symbol</source>
        <translation>PM 符号</translation>
    </message>
    <message>
        <source>Days of Week list</source>
        <translation>星期列表</translation>
    </message>
    <message>
        <source>Sonic Scenarist Preset</source>
        <translation>Sonic Scenarist 预设</translation>
    </message>
    <message>
        <source>中文名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>月份和星期使用中文名称（一月…十二月，星期日…星期六）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>月份和星期使用中文名称</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
