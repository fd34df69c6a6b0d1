# The suites built for Windows and run under Wine (CMake's cross-compiling emulator):
# those of plain logic, files and pictures. Those that run tembrix-cli through the shell,
# make their fixtures with FFmpeg's programs or read outputs with Linux programs
# (ffprobe, dvdauthor, Chromium, exiftool) are left to the Linux build;
# scripts/windows-build.sh compares tembrix-cli.exe's outputs with the Linux build's.
# The suites of the file sink, atomic files and stamp records test POSIX permissions,
# owners, links and time stamps, and wait for their Windows counterparts; those of the
# subtitle run and the text formats look for open descriptors in /proc and run ffprobe.
tembrix_add_test(base/integer_text_test LIBS tembrix::core)
tembrix_add_test(base/file_names_test LIBS tembrix::core)
tembrix_add_test(base/text_codec_test LIBS tembrix::core)
tembrix_add_test(base/text_support_test LIBS tembrix::core)
tembrix_add_test(base/time_notation_test LIBS tembrix::core)
tembrix_add_test(base/progress_test LIBS tembrix::core)
tembrix_add_test(base/file_io_test LIBS tembrix::core)
tembrix_add_test(base/system_files_test LIBS tembrix::core)
tembrix_add_test(dv/dv_date_time_test LIBS tembrix::core)
tembrix_add_test(dv/frame_source_test LIBS tembrix::core)
tembrix_add_test(dv/extraction_run_test LIBS tembrix::core)
tembrix_add_test(list/date_time_list_test LIBS tembrix::core)
tembrix_add_test(list/recordings_test LIBS tembrix::core)
tembrix_add_test(presets/ini_file_test LIBS tembrix::core)
tembrix_add_test(presets/font_params_test LIBS tembrix::core)
tembrix_add_test(presets/presets_test LIBS tembrix::core)
tembrix_add_test(subtitles/stamp_template_test LIBS tembrix::core)
tembrix_add_test(subtitles/segmentation_test LIBS tembrix::core)
tembrix_add_test(subtitles/record_settings_test LIBS tembrix::formats)
tembrix_add_test(subtitles/video_standard_test LIBS tembrix::core)
tembrix_add_test(scenarist/scenarist_script_test LIBS tembrix::core)
tembrix_add_test(scenarist/bmp_file_test LIBS tembrix::core Qt6::Gui)
tembrix_add_test(pictures/subtitle_bitmap_test LIBS tembrix::pictures)
tembrix_add_test(pictures/stamp_box_test LIBS tembrix::pictures)
tembrix_add_test(formats/scenarist_format_test LIBS tembrix::formats)
tembrix_add_test(formats/subtitle_formats_test LIBS tembrix::formats)
tembrix_add_test(formats/ass_events_test LIBS tembrix::formats)
tembrix_add_test(formats/spumux_test LIBS tembrix::formats)
tembrix_add_test(archive/share_naming_test LIBS tembrix::archive)
