// The script-side view of the stylesheet's colour tokens: every entry reads the
// CSS variable, so inline styles and canvases follow the theme class.

const flatColourNames = [
  'accent',
  'accent-foreground',
  'action-folder-bg',
  'action-folder-fg',
  'action-record-bg',
  'action-record-fg',
  'action-upload-bg',
  'action-upload-fg',
  'background',
  'border',
  'card',
  'card-foreground',
  'chart-1',
  'chart-2',
  'chart-3',
  'chart-4',
  'chart-5',
  'collab-cursor',
  'destructive',
  'disabled',
  'disabled-foreground',
  'editor-mark',
  'folder-icon',
  'folder-icon-bg',
  'foreground',
  'input',
  'link',
  'muted',
  'muted-foreground',
  'overlay',
  'pastel-foreground',
  'popover',
  'popover-foreground',
  'primary',
  'primary-foreground',
  'recording-active',
  'recording-idle',
  'ring',
  'secondary',
  'secondary-foreground',
  'sidebar',
  'sidebar-accent',
  'sidebar-accent-foreground',
  'sidebar-border',
  'sidebar-foreground',
  'sidebar-primary',
  'sidebar-primary-foreground',
  'sidebar-ring',
  'status-accent',
  'status-accent-subtle',
  'status-error',
  'status-error-border',
  'status-error-foreground',
  'status-error-subtle',
  'status-info',
  'status-info-border',
  'status-info-foreground',
  'status-info-subtle',
  'status-success',
  'status-success-border',
  'status-success-foreground',
  'status-success-subtle',
  'status-warning',
  'status-warning-border',
  'status-warning-foreground',
  'status-warning-subtle',
  'surface-dark',
  'surface-dark-text',
  'surface-sunken',
  'surface-white',
] as const

const bookmarkKeys = ['red', 'orange', 'yellow', 'green', 'blue', 'purple'] as const
const editorTextKeys = [
  'black',
  'blue',
  'burnt-orange',
  'charcoal',
  'dark-grey',
  'deep-purple',
  'forest',
  'gold',
  'green',
  'grey',
  'light-grey',
  'navy',
  'orange',
  'pink',
  'red',
  'violet',
  'white',
  'yellow',
] as const
const highlightKeys = [
  'blue',
  'coral',
  'cream',
  'green',
  'lavender',
  'lime',
  'mint',
  'orange',
  'pink',
  'purple',
  'teal',
  'yellow',
] as const
const speakerKeys = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10] as const

type VarRef<Name extends string> = `var(--color-${Name})`
type FlatColourName = (typeof flatColourNames)[number]

type ThemeColours = { readonly [K in FlatColourName]: VarRef<K> } & {
  readonly bookmark: { readonly [K in (typeof bookmarkKeys)[number]]: VarRef<`bookmark-${K}`> }
  readonly editor: { readonly text: { readonly [K in (typeof editorTextKeys)[number]]: VarRef<`editor-text-${K}`> } }
  readonly highlight: { readonly [K in (typeof highlightKeys)[number]]: VarRef<`highlight-${K}`> }
  readonly speaker: { readonly [K in (typeof speakerKeys)[number]]: VarRef<`speaker-${K}`> }
}

function family<K extends string | number>(keys: readonly K[], prefix: string): Record<K, string> {
  return Object.fromEntries(keys.map((key) => [key, `var(--color-${prefix}${key})`])) as Record<K, string>
}

const colour = {
  ...family(flatColourNames, ''),
  bookmark: family(bookmarkKeys, 'bookmark-'),
  editor: { text: family(editorTextKeys, 'editor-text-') },
  highlight: family(highlightKeys, 'highlight-'),
  speaker: family(speakerKeys, 'speaker-'),
} as unknown as ThemeColours

export const themeTokens = { color: colour } as const

/** Every semantic colour variable the stylesheet defines, for checks that walk them all. */
export const themeColourVariables: readonly string[] = [
  ...flatColourNames.map((name) => `--color-${name}`),
  ...bookmarkKeys.map((key) => `--color-bookmark-${key}`),
  ...editorTextKeys.map((key) => `--color-editor-text-${key}`),
  ...highlightKeys.map((key) => `--color-highlight-${key}`),
  ...speakerKeys.map((key) => `--color-speaker-${key}`),
]

/** The variable's name inside a `var(...)` reference, or the value unchanged. */
export function cssVarName(value: string): string {
  if (value.startsWith('var(') && value.endsWith(')')) return value.slice(4, -1)
  return value
}
