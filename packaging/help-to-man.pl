#!/usr/bin/perl
# Turns the --help text of one tembrix-cli command (standard input) into *roff for the
# COMMANDS section of the manual page: a subsection named after the command, the usage
# lines as a synopsis, each option line as a tagged paragraph, and the prose as it is.
use strict;
use warnings;

my $command = shift @ARGV or die "usage: help-to-man.pl COMMAND < help\n";

sub escape {
  my ($text) = @_;
  $text =~ s/\\/\\e/g;
  return $text;
}

sub line {
  my ($text) = @_;
  $text = escape($text);
  $text =~ s/^([.'])/\\&$1/;
  return "$text\n";
}

sub option_tag {
  my ($tag) = @_;
  $tag = escape($tag);
  # Options bold, their values italic.
  $tag =~ s/(^|, )(-[^ ,]+)/$1\\fB$2\\fR/g;
  $tag =~ s/(\\fR) ([^ ,]+)/$1 \\fI$2\\fR/g;
  $tag =~ s/-/\\-/g;
  return $tag;
}

# An option's value is a name in capitals (FILE, E2,E1,PA,BG), a choice (pal|ntsc) or
# flags ([B][I][U][S]); a lowercase word after one space begins the description.
my $value = qr/(?:\[|[^ \-]*(?:[A-Z]|\|))(?:[^ ,]|,(?! ))*/;

print ".SS \"$command\"\n";
my $in_usage = 0;
my $in_option = 0;
while (my $text = <STDIN>) {
  chomp $text;
  if ($text =~ /^Usage: (.*)$/ || ($in_usage && $text =~ /^\s+(tembrix-cli .*)$/)) {
    print ".nf\n" unless $in_usage;
    print "\\fB" . escape($1) . "\\fR\n";
    $in_usage = 1;
    next;
  }
  if ($in_usage) {
    print ".fi\n";
    $in_usage = 0;
  }
  if ($text =~ /^\s*$/) {
    print ".PP\n";
    $in_option = 0;
  } elsif ($text =~ /^\s+(-[^ ,]+(?: $value)?(?:, -[^ ,]+(?: $value)?)*)(?:\s+(.*))?$/) {
    print ".TP\n" . option_tag($1) . "\n";
    print line($2) if defined $2 && $2 ne '';
    $in_option = 1;
  } elsif ($in_option && $text =~ /^\s{8,}(\S.*)$/) {
    print line($1);
  } elsif ($text =~ /^(\S.*):$/) {
    print ".PP\n\\fI" . escape($1) . "\\fR\n";
    $in_option = 0;
  } elsif ($text =~ /^\S/) {
    # Prose at the margin ends the option list before it.
    print ".PP\n" if $in_option;
    $in_option = 0;
    print line($text);
  } else {
    $text =~ s/^\s+//;
    print ".br\n" if $in_option;
    print line($text);
  }
}
print ".fi\n" if $in_usage;
