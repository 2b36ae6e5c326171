#!/usr/bin/env bash
# Lists the add-in's by-name calls to members that only the add-in's own
# classes have, and counts them. Such a call reaches an object the add-in
# built itself, so C++ can reach it through its C++ type instead (docs/addin/
# runtime.md, "The add-in's own objects"); by-name calls stay for what is
# really late-bound: the mail client's items, a form's controls, a script.
#
# A by-name call is GetMember/CallMember/LetMember/SetMember/HasMember, an
# object's own Get/Let/Set/Call (Target(x).Set("Name", ...)), or a
# helper of the add-in that passes its name argument on to one of them, with
# a literal member name, or a named constant holding one, in add-in code
# outside tests. A name is the add-in's own when an add-in member table
# declares it and no platform member table does (names compare without case,
# as by-name calls do). A site that must stay late-bound although its name
# is the add-in's (the other side is an object a caller or a script hands
# in) says so on its line with a "// late-bound: <why>" comment; it is listed
# apart and not counted.
#
#   tools/addin_only_calls.sh           every site, then the total
#   tools/addin_only_calls.sh --count   the total only
#   tools/addin_only_calls.sh --check   as the first, and fails when any remain
#   tools/addin_only_calls.sh --names   the add-in-only names
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mode=${1:-}
case "$mode" in "" | --count | --check | --names) ;; *)
  echo "usage: $0 [--count|--check|--names]" >&2
  exit 2
  ;;
esac

sources() { git ls-files -- "$@" | grep -E '\.(cpp|h)$' | grep -v '/tests/' || true; }

MODE=$mode ADDIN=$(sources 'addin/*') PLATFORM=$(sources 'platform/*') perl -e '
use strict;
use warnings;

my $str = qr/"((?:[^"\\]|\\.)*)"/;
my $paren;
$paren = qr/\((?:[^()"]|"(?:[^"\\]|\\.)*"|(??{$paren}))*\)/;
my $brace;
$brace = qr/\{(?:[^{}"]|"(?:[^"\\]|\\.)*"|(??{$brace}))*\}/;
my $arg = qr/(?:[^(),"]|"(?:[^"\\]|\\.)*"|$paren)+/;

my %raw;
sub slurp {
  my ($f) = @_;
  open my $h, "<", $f or return "";
  local $/;
  my $s = <$h>;
  close $h;
  $raw{$f} = [split /\n/, $s, -1];
  # Comments become blanks; line breaks stay so line numbers hold.
  $s =~ s{("(?:[^"\\\n]|\\.)*")|(//[^\n]*)|(/\*.*?\*/)}{
    defined $1 ? $1 : do { my $c = $&; $c =~ s/[^\n]/ /g; $c }
  }gse;
  return $s;
}

my @addin = split /\n/, $ENV{ADDIN};
my @platform = split /\n/, $ENV{PLATFORM};
my %text = map { $_ => slurp($_) } @addin, @platform;

# Named constants holding a member name: constexpr char kName[] = "Name".
my %const;
for my $f (@addin, @platform) {
  my $s = $text{$f};
  while ($s =~ /\b(k[A-Z]\w*)\s*(?:\[\s*\])?\s*(?:=\s*|\{\s*)$str/g) { $const{$1} //= $2; }
}
sub literal_or_const {
  my ($a) = @_;
  return $1 if $a =~ /^\s*$str\s*$/;
  return $const{$1} if $a =~ /^\s*(?:\w+::)*(k[A-Z]\w*)\s*$/ && defined $const{$1};
  return undef;
}

# The names a set of files declares in member tables.
sub declared {
  my %names;
  for my $f (@_) {
    my $s = $text{$f};
    my @found;
    # Builder calls, chained or not: t.Method<T>("Name", ...). A name may be
    # a constant or a choice between two literals.
    while ($s =~ /\.(?:Method|Property|ObjectProperty|IndexedProperty)\s*<[^;{}]*?>\s*\(\s*($arg)/g) {
      my $a = $1;
      if (defined(my $n = literal_or_const($a))) { push @found, $n; next; }
      push @found, $a =~ /$str/g if $a =~ /\?/;
    }
    # Members filled by hand: m.name = "Name".
    push @found, $1 while $s =~ /\b\w+\.name\s*=\s*$str/g;
    # Helpers handed the table first, and lambdas that capture it.
    my %tables = map { $_ => 1 } ($s =~ /\bMemberTable\s*&?\s*(\w+)\s*[;,)=({]/g);
    for my $t (keys %tables) {
      push @found, $1 while $s =~ /\b\w+\s*(?:<[^;{}()]*>)?\s*\(\s*\Q$t\E\s*,\s*$str/g;
      my @helpers = ($s =~ /\bauto\s+(\w+)\s*=\s*\[[^\]]*&\Q$t\E\b[^\]]*\]/g);
      for my $h (@helpers) { push @found, $1 while $s =~ /\b\Q$h\E\s*\(\s*$str/g; }
    }
    # Names a registration loop walks: for (auto [name, x] : {{"To", ...}, ...}).
    while ($s =~ /\bfor\s*\([^;:()]*:\s*($brace)\s*\)\s*\{?[^;{}]*?\.(?:Method|Property|ObjectProperty|IndexedProperty)\s*</g) {
      my $list = $1;
      push @found, $list =~ /$str/g;
    }
    # The mail client item properties are declared in a catalogue.
    push @found, $1 while $s =~ /\b(?:Fixed|Named|NamedText)\s*\(\s*$str/g;
    $names{lc $_} //= $_ for grep { /^[A-Za-z_]\w*$/ } @found;
  }
  return \%names;
}

my $addinNames = declared(@addin);
my $platformNames = declared(@platform);
my %own = map { $_ => $addinNames->{$_} } grep { !exists $platformNames->{$_} } keys %$addinNames;

if ($ENV{MODE} eq "--names") {
  print "$_\n" for sort values %own;
  exit 0;
}

# The add-in helpers that pass their name argument on to a by-name call.
my $byName = qr/(?:Get|Call|Let|Set|Has)Member/;
my %helpers;
for my $f (@addin) {
  my $s = $text{$f};
  while ($s =~ /\b(\w+)\s*\(\s*const\s+Variant\s*&\s*(\w+)\s*,\s*(?:std::string_view|const\s+char\s*\*|const\s+std::string\s*&)\s*(\w+)[^)]*\)\s*(?:const\s*)?($brace)/g) {
    my ($fn, $target, $name, $body) = ($1, $2, $3, $4);
    next if $fn =~ /^$byName$/;
    $helpers{$fn} = 1 if $body =~ /\b$byName\s*\(\s*[^,]*\b\Q$target\E\b[^,]*,\s*\Q$name\E\s*[,)]/
                         || $body =~ /\bTarget\s*\(\s*\Q$target\E\s*\)\s*\.\s*(?:Get|Let|Set|Call)\s*\(\s*\Q$name\E\s*[,)]/;
  }
}
my $callee = join "|", sort(keys %helpers), map { "${_}Member" } qw(Get Call Let Set Has);

my (@sites, @kept);
# A site marked late-bound on its line goes to the kept list.
sub site {
  my ($f, $line, $what) = @_;
  my $text = $raw{$f}[$line - 1] // "";
  if ($text =~ m{//\s*late-bound:\s*(.*)$}) {
    push @kept, "$f:$line: $what -- $1";
    return ();
  }
  return "$f:$line: $what";
}
for my $f (@addin) {
  my $s = $text{$f};
  while ($s =~ /(?<![\w.>:])(?:qv::)?($callee)\s*\(\s*($arg),\s*((?:\w+::)*k[A-Z]\w*\b|$str)/g) {
    my ($fn, $target, $a) = ($1, $2, $3);
    my $at = $-[0];
    # Calls nested in the target are sites of their own: look inside it next.
    pos($s) = $-[2];
    my $name = literal_or_const($a);
    next unless defined $name && exists $own{lc $name};
    my $line = 1 + (substr($s, 0, $at) =~ tr/\n//);
    $target =~ s/\s+/ /g;
    $target =~ s/^ | $//g;
    push @sites, site($f, $line, "$fn($target, \"$name\")");
  }
  # By-name accessors of an object called directly: Target(x).Set("Name", ...), p->Call("Name").
  while ($s =~ /((?:\bTarget\s*$paren|\b\w+)\s*(?:\.|->)\s*(Get|Let|Set|Call))\s*\(\s*((?:\w+::)*k[A-Z]\w*\b|$str)/g) {
    my ($call, $a) = ($1, $3);
    my $at = $-[0];
    pos($s) = $-[1] + 1;
    my $name = literal_or_const($a);
    next unless defined $name && exists $own{lc $name};
    my $line = 1 + (substr($s, 0, $at) =~ tr/\n//);
    $call =~ s/\s+/ /g;
    push @sites, site($f, $line, "$call(\"$name\")");
  }
}

if ($ENV{MODE} ne "--count") {
  print "$_\n" for @sites;
  print "kept late-bound on purpose:\n" if @kept;
  print "  $_\n" for @kept;
}
print scalar(@sites), " by-name calls to members only the add-in declares\n";
exit(($ENV{MODE} eq "--check" && @sites) ? 1 : 0);
'
