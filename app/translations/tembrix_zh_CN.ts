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
        <source>Cannot open file %1: %2</source>
        <translation>无法打开文件 %1：%2</translation>
    </message>
    <message>
        <source>Cannot open file %1 (%2)</source>
        <translation>无法打开文件 %1（%2）</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>无法打开文件 %1</translation>
    </message>
    <message>
        <source>Cannot read file %1: %2</source>
        <translation>无法读取文件 %1：%2</translation>
    </message>
    <message>
        <source>Cannot read file %1 (%2)</source>
        <translation>无法读取文件 %1（%2）</translation>
    </message>
    <message>
        <source>Cannot create file %1 (%2)</source>
        <translation>无法创建文件 %1（%2）</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>无法创建文件 %1</translation>
    </message>
    <message>
        <source>Unable to write to %1 (%2)</source>
        <translation>无法写入 %1（%2）</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>“%1”不是有效的整数值</translation>
    </message>
    <message>
        <source>Invalid file name - %1</source>
        <translation>无效的文件名 - %1</translation>
    </message>
    <message>
        <source>%1 is not a date-time list (line 1: %2); tembrix-cli extract makes one from a DV video</source>
        <translation>%1 不是日期时间列表（第 1 行：%2）；在第 1 页从 DV 视频提取一个</translation>
    </message>
    <message>
        <source>%1 was not finished (no end-frame line): its last record only ends it</source>
        <translation>%1 没有写完（缺少结束帧行）：由它的最后一条记录结束</translation>
    </message>
    <message>
        <source>%1 has too few one-second steps to tell its video standard: PAL is used</source>
        <translation>%1 中相隔一秒的记录太少，无法判断视频制式：使用 PAL</translation>
    </message>
    <message>
        <source>the subtitle file %1 is the date-time list itself</source>
        <translation>字幕文件 %1 就是日期时间列表本身</translation>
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
        <source>No such file or directory</source>
        <translation>没有那个文件或目录</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有空间</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是一个目录</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是目录</translation>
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
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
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
        <source>it is %1, not AVI, DV, QuickTime/MP4 or Matroska</source>
        <translation>它是 %1，不是 AVI、DV、QuickTime/MP4 或 Matroska</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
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
        <source>a symbolic link: a batch does not follow links at the names it gives its outputs</source>
        <translation>是一个符号链接：批量处理不跟随它自己命名的输出处的链接</translation>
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
