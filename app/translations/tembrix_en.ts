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
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tembrix::app::ArchivePage</name>
    <message>
        <source>输入的文件和文件夹（可拖放到此处）</source>
        <translation>Input files and folders (drop them here)</translation>
    </message>
    <message>
        <source>输入的文件和文件夹</source>
        <translation>Input files and folders</translation>
    </message>
    <message>
        <source>包括子文件夹</source>
        <translation>With subfolders</translation>
    </message>
    <message>
        <source>文件夹中子文件夹里的 DV 文件也归档；有输出目录时，输出放在其中同样的子文件夹里</source>
        <translation>The DV files of the folders' subfolders too; with an output folder, their outputs go into the same subfolders of it</translation>
    </message>
    <message>
        <source>包括文件夹的子文件夹</source>
        <translation>Include the folders' subfolders</translation>
    </message>
    <message>
        <source>添加文件</source>
        <translation>Add file</translation>
    </message>
    <message>
        <source>添加文件夹</source>
        <translation>Add folder</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>输出目录</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>空：写在每个输入文件旁边</source>
        <translation>Empty: beside each input</translation>
    </message>
    <message>
        <source>选择输出目录</source>
        <translation>Choose the output folder</translation>
    </message>
    <message>
        <source>保存归档文件的目录</source>
        <translation>Folder for the archive's files</translation>
    </message>
    <message>
        <source>字幕格式</source>
        <translation>Formats</translation>
    </message>
    <message>
        <source>写入字幕：%1</source>
        <translation>Write subtitles: %1</translation>
    </message>
    <message>
        <source>写入 Matroska</source>
        <translation>Matroska</translation>
    </message>
    <message>
        <source>写入 Matroska 文件（带日期字幕轨和章节）</source>
        <translation>Write a Matroska file (date track and chapters)</translation>
    </message>
    <message>
        <source>默认显示日期</source>
        <translation>Show date</translation>
    </message>
    <message>
        <source>默认显示日期字幕轨</source>
        <translation>Show the date track by default</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Lang.</translation>
    </message>
    <message>
        <source>日期字幕轨的语言（ISO 639-2，例如 chi、eng、und）</source>
        <translation>The date track's language (ISO 639-2, e.g. chi, eng, und)</translation>
    </message>
    <message>
        <source>日期字幕轨的语言</source>
        <translation>The date track's language</translation>
    </message>
    <message>
        <source>写入 MP4</source>
        <translation>MP4</translation>
    </message>
    <message>
        <source>写入 MP4 文件（H.264，带日期字幕轨和章节）及其旁边的 WebVTT 文件</source>
        <translation>Write an MP4 file (H.264, date track and chapters) and a WebVTT file beside it</translation>
    </message>
    <message>
        <source>写入 MP4 文件和 WebVTT 文件</source>
        <translation>Write an MP4 file and a WebVTT file</translation>
    </message>
    <message>
        <source>日期烧录</source>
        <translation>Burn in</translation>
    </message>
    <message>
        <source>把日期画进 MP4 的画面，不写日期字幕轨和 WebVTT 文件</source>
        <translation>Draw the date into the MP4's picture instead of a date track and a WebVTT file</translation>
    </message>
    <message>
        <source>把日期烧录进 MP4 的画面</source>
        <translation>Burn the date into the MP4's picture</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>x264 的编码速度：越慢，同样画质的文件越小</source>
        <translation>x264's speed: the slower, the smaller the file at the same quality</translation>
    </message>
    <message>
        <source>最快</source>
        <translation>ultrafast</translation>
    </message>
    <message>
        <source>超快</source>
        <translation>superfast</translation>
    </message>
    <message>
        <source>很快</source>
        <translation>veryfast</translation>
    </message>
    <message>
        <source>较快</source>
        <translation>faster</translation>
    </message>
    <message>
        <source>快</source>
        <translation>fast</translation>
    </message>
    <message>
        <source>中等</source>
        <translation>medium</translation>
    </message>
    <message>
        <source>慢</source>
        <translation>slow</translation>
    </message>
    <message>
        <source>较慢</source>
        <translation>slower</translation>
    </message>
    <message>
        <source>很慢</source>
        <translation>veryslow</translation>
    </message>
    <message>
        <source>MP4 的编码速度</source>
        <translation>The MP4's encoder speed</translation>
    </message>
    <message>
        <source>每段录像一个片段</source>
        <translation>Split into clips</translation>
    </message>
    <message>
        <source>每段录像一个片段，以开始时间命名，放在以磁带命名的文件夹里，而不是每盘磁带一个文件</source>
        <translation>A clip per recording, named by its start, in a folder named after the tape, instead of one file per tape</translation>
    </message>
    <message>
        <source>时区</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>拍摄地的时区（写入视频文件的录制日期）</source>
        <translation>The time zone the tapes were filmed in (for the recording date of the video files)</translation>
    </message>
    <message>
        <source>系统：%1（%2）</source>
        <translation>System: %1 (%2)</translation>
    </message>
    <message>
        <source>未知：不写时区</source>
        <translation>Unknown: no zone written</translation>
    </message>
    <message>
        <source>全部重做</source>
        <translation>Redo all</translation>
    </message>
    <message>
        <source>输出已由同一输入以同样设置制作的文件也重新制作</source>
        <translation>Make again also the files whose outputs were made from the same input with the same settings</translation>
    </message>
    <message>
        <source>重做已是最新的文件</source>
        <translation>Redo the files that are up to date</translation>
    </message>
    <message>
        <source>使用的字幕设置</source>
        <translation>Subtitle settings in use</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>开始归档</source>
        <translation>Start the archive</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>停止归档</source>
        <translation>Stop the archive</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>帧</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>录像</source>
        <translation>Recs</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>First date</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>Last date</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>归档进度：每个文件一行</source>
        <translation>Archive progress: one row per file</translation>
    </message>
    <message>
        <source>归档结果</source>
        <translation>Archive result</translation>
    </message>
    <message>
        <source>添加 DV 视频文件</source>
        <translation>Add DV video files</translation>
    </message>
    <message>
        <source>DV 视频 (*.avi *.dv *.dif *.mov *.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|所有文件 (*.*)|*.*</source>
        <translation>DV video (*.avi *.dv *.dif *.mov *.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>添加含有 DV 视频的文件夹</source>
        <translation>Add a folder of DV video</translation>
    </message>
    <message>
        <source>字幕设置（第 2 页）：%1；%2</source>
        <translation>Page 2 settings: %1; %2</translation>
    </message>
    <message>
        <source>TV 自动</source>
        <translation>TV auto</translation>
    </message>
    <message>
        <source>没有要归档的文件：请添加文件或文件夹</source>
        <translation>Nothing to archive: add files or folders</translation>
    </message>
    <message>
        <source>请选择至少一种字幕格式、Matroska 或 MP4</source>
        <translation>Choose at least one subtitle format, Matroska or MP4</translation>
    </message>
    <message>
        <source>剩余 %1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>等待</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>进行中</source>
        <translation>Working</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message numerus="yes">
        <source>完成（%n 条警告）</source>
        <translation>
            <numerusform>Done (%n warning)</numerusform>
            <numerusform>Done (%n warnings)</numerusform>
        </translation>
    </message>
    <message>
        <source>跳过：已是最新</source>
        <translation>Skipped: up to date</translation>
    </message>
    <message>
        <source>跳过：不是 DV 视频</source>
        <translation>Skipped: not DV video</translation>
    </message>
    <message>
        <source>跳过：%1</source>
        <translation>Skipped: %1</translation>
    </message>
    <message>
        <source>失败：%1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>未开始</source>
        <translation>Not started</translation>
    </message>
    <message>
        <source>完成 %1，跳过 %2，失败 %3</source>
        <translation>Done %1, skipped %2, failed %3</translation>
    </message>
    <message>
        <source>，停止 %1</source>
        <translation>, stopped %1</translation>
    </message>
    <message numerus="yes">
        <source>；另有 %n 个其他文件未处理</source>
        <translation>
            <numerusform>; %n other file left alone</numerusform>
            <numerusform>; %n other files left alone</numerusform>
        </translation>
    </message>
    <message>
        <source>未能开始</source>
        <translation>Could not start</translation>
    </message>
    <message>
        <source>无日期的帧</source>
        <translation>Undated frames</translation>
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
</context>
<context>
    <name>tembrix::app::Dialogs</name>
    <message>
        <source>Information</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Tembrix</source>
        <translation type="unfinished" />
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
        <translation>No DV file to read: fill in its name under "DV file".</translation>
    </message>
    <message>
        <source>没有要写入的列表文件：请在“DV DT 文件”中填写它的名字。</source>
        <translation>No list file to write: fill in its name under "Date-time list".</translation>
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
        <source>已停止：%1，%2</source>
        <translation>Stopped: %1, %2</translation>
    </message>
    <message>
        <source>完成：%1，%2</source>
        <translation>Done: %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n 条记录</source>
        <translation>
            <numerusform>%n record</numerusform>
            <numerusform>%n records</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 帧</source>
        <translation>
            <numerusform>%n frame</numerusform>
            <numerusform>%n frames</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>，%n 段录像</source>
        <translation>
            <numerusform>, %n recording</numerusform>
            <numerusform>, %n recordings</numerusform>
        </translation>
    </message>
    <message>
        <source>，%1 帧无法读取</source>
        <translation>, %1 unreadable</translation>
    </message>
    <message>
        <source>视频容器中的帧时间不可信，帧按读取的顺序编号。</source>
        <translation>The container's frame times are implausible; frames are numbered in the order they were read.</translation>
    </message>
    <message>
        <source>文件在第 %1 帧后结束，而其索引列有 %2 帧（文件不完整）。</source>
        <translation>The file ends after frame %1 of the %2 its index lists (file truncated).</translation>
    </message>
    <message numerus="yes">
        <source>%n 帧不在索引或前一帧所指之处（文件丢失或多出了字节，或索引损坏），已按帧头找到。</source>
        <translation>
            <numerusform>%n frame was not where the index or the frame before put it (bytes lost or added, or a damaged index); it was found by its header.</numerusform>
            <numerusform>%n frames were not where the index or the frame before put them (bytes lost or added, or a damaged index); they were found by their headers.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 帧无法读取，列表中它们没有日期。</source>
        <translation>
            <numerusform>%n frame could not be read; it has no date in the list.</numerusform>
            <numerusform>%n frames could not be read; they have no date in the list.</numerusform>
        </translation>
    </message>
    <message>
        <source>没有一帧含有录制日期。</source>
        <translation>No frame holds a recording date.</translation>
    </message>
    <message numerus="yes">
        <source>已写入 %n 条字幕：%1</source>
        <translation>
            <numerusform>Wrote %n subtitle: %1</numerusform>
            <numerusform>Wrote %n subtitles: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Tembrix</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>3. 归档</source>
        <translation>3. Archive</translation>
    </message>
    <message>
        <source>这些日期是 FFmpeg 的 DV 封装器写入的，不是摄像机记录的；复制时用 -f rawvideo 可保留摄像机的日期。</source>
        <translation>These dates were written by FFmpeg's DV muxer, not by the camcorder; copy with -f rawvideo to keep the camcorder's.</translation>
    </message>
    <message>
        <source>月份和星期的名称现在是英文的，{n} 和 {dw} 显示英文名称。改用中文名称（一月…十二月，星期日…星期六）吗？
以后也可以在“2. 制作字幕”的选项 2 中点“中文名称”。</source>
        <translation>The month and weekday names are English, and so are {n} and {dw}. Use the Chinese names instead?
They can also be set later with “Chinese names” on option 2 of “2. Subtitles”.</translation>
    </message>
</context>
<context>
    <name>tembrix::app::Messages</name>
    <message>
        <source>Cannot open file %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cannot open file %1 (%2)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cannot read file %1: %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cannot open folder %1: %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cannot create file %1 (%2)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Unable to write to %1 (%2)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Invalid file name - %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>'%1' is not a valid integer value</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>a symbolic link: a batch does not follow links at the names it gives its outputs</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>out of memory</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Invalid data found when processing input</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>not a media file (%1)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>it is %1, not AVI, DV, QuickTime/MP4 or Matroska</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>it is %1, not a video container</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no DV video stream</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no DV frames</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>it holds %1 video, not DV</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>it holds no video</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no DV decoder in libavcodec</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the file ends within a frame</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no frame could be read</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>frame %1: %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>cannot convert the frame to RGB</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 is not a date-time list (line 1: %2); tembrix-cli extract makes one from a DV video</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>empty</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>binary data, not text</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>'%1'</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1: line %2: %3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>frame %1: the frames of a list count from 1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>frame %1 does not come after frame %2 of line %3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the end frame %1 is before frame %2 of line %3, the last record</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>a date-time list of over 4 GB is not taken</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 was not finished (no end-frame line): its last record only ends it</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the list %1 has too few one-second steps to tell its video standard: PAL is used</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the list %1 steps one second every %2 frames, which is %3, but the video standard is %4: the subtitle times will drift</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the subtitle file %1 is the date-time list itself</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the date-time list %1 is the video itself</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>'%1' is not a clock correction: give an offset like -1d2h30m or a date and time like 2004-05-06 07:08:09</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the clock correction takes %1 beyond the calendar's years 1 to 9999</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the clock correction takes %1 to %2, outside the years %3 to %4 that two-digit years stand for</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the template holds %1; it is shown as written</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the template holds %1; they are shown as written</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>unclosed brace in '%1'</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>unknown placeholder %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the container's frame times are implausible; frames are numbered in the order they were read</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>ends after frame %1 of the %2 its index lists (file truncated)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 frame was not where the index or the frame before put it (bytes lost or added, or a damaged index); found by its header</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 frames were not where the index or the frame before put them (bytes lost or added, or a damaged index); found by their headers</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 frame could not be read</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 frames could not be read</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no recording date found in any frame</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the dates in its frames were written by FFmpeg's DV muxer, not by the camcorder; copy with `-f rawvideo` to keep the camcorder's</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>video size</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>measured subtitle picture</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The %1 %2 x %3 is outside the picture sizes video has: width and height 1 to %4</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the pictures folder %1 holds a control character (a line break, a tab), which a subtitle script cannot name: choose another folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the script %1 has no folder for its pictures: name one</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the subtitle pictures would be %1 x %2 pixels; spumux reads at most %3 x %4 (a smaller font or a shorter template helps)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 cannot be written into an XML file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The font size %1 of "%2" is outside the sizes a subtitle can have: %3 to %4 points</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The font size %1 of "%2" in %3 is outside the sizes a subtitle can have: %4 to %5 points</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the font name '%1' holds a comma or a control character, which no subtitle font can take</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the font name '%1' of "%2" in %3 holds a comma or a control character, which no subtitle font can take</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 holds no preset: none of its sections is one a preset keeps ("%2", "%3" and the like); tembrix-cli preset save makes one</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1: "%2": %3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>A line of the INI file is longer than 4 GiB</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>cannot scale a picture of %1 x %2 pixels</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the Matroska file %1 is the input itself; choose another folder with -d</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the MP4 file %1 is the input itself; choose another folder with -d</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>an MP4 file is rewritten at its end (faststart): %1 must be a regular file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>this FFmpeg has no %1 filter</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>this FFmpeg has no libx264 encoder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>libx264 refused preset '%1' or the picture</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>cannot mark the date track of %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the output folder %1 does not exist</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>libass cannot be set up</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>libass cannot read the ASS subtitle</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>'%1' is not an ISO 639-2 language code: give its three lowercase letters, in either form where it has two (ger or deu, chi or zho), or und when it is not known</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the date track's language %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>stream %1 (%2, %3) is left out: Matroska holds video, audio, subtitles and attachments</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 damaged frame left out of the copy (the demuxer rejected it)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 damaged frames left out of the copy (the demuxer rejected them)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>the second stereo pair is silent and left out of the MP4 file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>frame %1 is past the end of %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>frame %1 is past the end of %2 (it has %3 frames)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>cannot compress a picture</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no inputs</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>unknown subtitle format '%1'</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>standard input is read once: %1 needs a file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>standard input is read once: --mkv needs a file (%1 not written)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>a shard that writes video files (--mkv, --mp4, --split) needs the time zone the tapes were filmed in (--time-zone) for their recording date: the nodes of a cluster usually run in UTC, and each node would date the files by its own</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>'%1' is not a shard: give K/N with 1 &lt;= K &lt;= N, such as 3/8</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>'%1' is not a time zone: give an offset like +08:00 or a zone name like Asia/Shanghai</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>its output %1 is the video itself</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>its outputs would overwrite those of %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>up to date</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>no DV files in this folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>not DV video</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1: the next run will redo this file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>No such file or directory</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Input/output error</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Bad file descriptor</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Permission denied</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>File exists</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Not a directory</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Is a directory</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>No space left on device</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Read-only file system</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>File name too long</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tembrix::app::PreviewWindow</name>
    <message>
        <source>DVD 播放器的显示：字幕图片按调色板颜色和对比度与视频混合</source>
        <translation>As a DVD player shows it: the picture mixed into the video by its palette colours and contrasts</translation>
    </message>
    <message>
        <source>libass 的显示（mpv、VLC、FFmpeg 所用）</source>
        <translation>As libass draws it (used by mpv, VLC and FFmpeg)</translation>
    </message>
    <message>
        <source>普通播放器样式（白字黑边，底部居中）：外观由播放器决定</source>
        <translation>A plain player style (white, black outline, bottom centre): the player decides the look</translation>
    </message>
    <message>
        <source>字幕预览</source>
        <translation>Subtitle preview</translation>
    </message>
    <message>
        <source>视频帧和字幕</source>
        <translation>Video frame and subtitle</translation>
    </message>
    <message>
        <source>记录</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>上一条记录</source>
        <translation>Previous record</translation>
    </message>
    <message>
        <source>下一条记录</source>
        <translation>Next record</translation>
    </message>
    <message>
        <source>视频...</source>
        <translation>Video...</translation>
    </message>
    <message>
        <source>选择视频</source>
        <translation>Choose the video</translation>
    </message>
    <message>
        <source>请先选择日期时间列表文件</source>
        <translation>Choose the date-time list first</translation>
    </message>
    <message>
        <source>打开 DV 视频</source>
        <translation>Open DV video</translation>
    </message>
    <message>
        <source>DV 视频 (*.avi;*.dv;*.dif;*.mov;*.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|所有文件 (*.*)|*.*</source>
        <translation>DV video (*.avi;*.dv;*.dif;*.mov;*.mkv)|*.avi;*.dv;*.dif;*.mov;*.mkv|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>记录 %1/%2：%3（第 %4 帧）</source>
        <translation>Record %1/%2: %3 (frame %4)</translation>
    </message>
    <message>
        <source>第 %1 帧</source>
        <translation>Frame %1</translation>
    </message>
    <message>
        <source>此帧没有字幕</source>
        <translation>No subtitle on this frame</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>预览字幕</source>
        <translation>Preview the subtitle</translation>
    </message>
    <message>
        <source>在视频上预览字幕，不写任何文件</source>
        <translation>Shows the subtitle on the video without writing any file</translation>
    </message>
    <message>
        <source>无日期</source>
        <translation>no date</translation>
    </message>
</context>
<context>
    <name>tembrix::app::SubtitleFileDialog</name>
    <message>
        <source>Save Subtitle file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Save Subtitle script</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Save spumux file</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>MicroDVD Subtitles (*.sub)|*.sub|All files (*.*)|*.*</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Sonic Scenarist Script (*.sst)|*.sst|All files (*.*)|*.*</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>SubRip Subtitles (*.srt)|*.srt|All files (*.*)|*.*</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>WebVTT Subtitles (*.vtt)|*.vtt|All files (*.*)|*.*</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Advanced SubStation Alpha (*.ass)|*.ass|All files (*.*)|*.*</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>spumux Subtitles (*.xml)|*.xml|All files (*.*)|*.*</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>All files (*.*)|*.*</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>AM/PM</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Open %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Save %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source> {H} - 24 小时</source>
        <translation> {H} - hour, 24-hour clock</translation>
    </message>
    <message>
        <source> {h} - 12 小时</source>
        <translation> {h} - hour, 12-hour clock</translation>
    </message>
    <message>
        <source> {M},{m} - 分钟</source>
        <translation> {M},{m} - minute</translation>
    </message>
    <message>
        <source> {S},{s} - 秒钟</source>
        <translation> {S},{s} - second</translation>
    </message>
    <message>
        <source> {AM},{PM} - 根据列表中的 AM 或 PM </source>
        <translation> {AM},{PM} - AM or PM, as set in the list </translation>
    </message>
    <message>
        <source> {Y} - 4位数字年份</source>
        <translation> {Y} - year, 4 digits</translation>
    </message>
    <message>
        <source> {y} - 2位数字年份</source>
        <translation> {y} - year, 2 digits</translation>
    </message>
    <message>
        <source> {N} - 月</source>
        <translation> {N} - month</translation>
    </message>
    <message>
        <source> {n} - 按列表中的月份字符串</source>
        <translation> {n} - month, by the names in the months list</translation>
    </message>
    <message>
        <source> {D},{d} - 日</source>
        <translation> {D},{d} - day</translation>
    </message>
    <message>
        <source> {DW},{dw} - 星期</source>
        <translation> {DW},{dw} - day of the week</translation>
    </message>
    <message>
        <source> {HH}, {hh}, {MM}, {mm}, {SS}, {ss} - 加零位</source>
        <translation> {HH}, {hh}, {MM}, {mm}, {SS}, {ss} - with a leading zero</translation>
    </message>
    <message>
        <source> {H}, {h}, {M}, {m}, {S}, {s} - 不加零位</source>
        <translation> {H}, {h}, {M}, {m}, {S}, {s} - without a leading zero</translation>
    </message>
    <message>
        <source> {NN}, {DD}, {dd} - 加零位</source>
        <translation> {NN}, {DD}, {dd} - with a leading zero</translation>
    </message>
    <message>
        <source> {N}, {D}, {d} - 不加零位</source>
        <translation> {N}, {D}, {d} - without a leading zero</translation>
    </message>
    <message>
        <source>Subtitles Preset</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Subtitles format</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Months list</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>AM symbol</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>PM symbol</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Days of Week list</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Sonic Scenarist Preset</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>中文名称</source>
        <translation>Chinese names</translation>
    </message>
    <message>
        <source>月份和星期使用中文名称（一月…十二月，星期日…星期六）</source>
        <translation>Chinese month and weekday names</translation>
    </message>
    <message>
        <source>月份和星期使用中文名称</source>
        <translation>Chinese month and weekday names</translation>
    </message>
</context>
</TS>
