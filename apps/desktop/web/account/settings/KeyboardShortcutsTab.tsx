import { KeyboardIcon } from 'lucide-react'
import { Fragment } from 'react'
import { useTranslation } from 'react-i18next'
import { isMac } from '../../core/platform'
import { keycaps, keySequenceWord, shortcutGroups } from './shortcutGroups'

export interface KeyboardShortcutsTabProps {
  noteTaker: boolean
  /** The platform whose key names are shown; the running one unless a test names another. */
  platform?: 'mac' | 'windows' | 'linux'
}

const headingId = (title: string) => `shortcuts-${title.toLowerCase().replace(/\s+/g, '-')}`

/** The keyboard shortcuts of the features, in groups; a shorter list for note-takers. */
export function KeyboardShortcutsTab({ noteTaker, platform = isMac ? 'mac' : 'linux' }: KeyboardShortcutsTabProps) {
  const { t } = useTranslation()
  return (
    <div className="flex flex-col gap-4">
      <h3 className="flex items-center gap-2 text-lg font-semibold">
        <KeyboardIcon aria-hidden="true" className="size-5" />
        {t('settings.keyboardShortcuts')}
      </h3>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
        {shortcutGroups(noteTaker).map((group) => (
          <section
            key={group.title}
            aria-labelledby={headingId(group.title)}
            className="rounded-lg border border-border p-4"
          >
            <h4
              id={headingId(group.title)}
              className="mb-3 text-center text-xs font-semibold tracking-wide text-muted-foreground uppercase"
            >
              {group.title}
            </h4>
            <ul className="flex flex-col gap-2">
              {group.shortcuts.map((shortcut) => (
                <li
                  key={shortcut.keys + shortcut.description}
                  className="flex items-center justify-between gap-3 text-sm"
                >
                  <span>{shortcut.description}</span>
                  <span className="flex shrink-0 items-center gap-1">
                    {keycaps(shortcut.keys, platform).map((cap, index) => (
                      <Fragment key={index}>
                        {index > 0 && <span className="text-xs text-muted-foreground">{keySequenceWord}</span>}
                        <kbd className="min-w-5 rounded border border-border bg-muted px-1.5 py-0.5 text-center font-mono text-xs">
                          {cap}
                        </kbd>
                      </Fragment>
                    ))}
                  </span>
                </li>
              ))}
            </ul>
          </section>
        ))}
      </div>
    </div>
  )
}
