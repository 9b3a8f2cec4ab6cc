import { ShieldAlertIcon, SparklesIcon, WrenchIcon, type LucideIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { cn } from '../../ui'
import type { Release } from './releaseNotes'

export interface WhatsNewTabProps {
  releases: readonly Release[]
}

/** The icon and colours of a section's pill, by its title. */
export function releaseSectionStyle(title: string): { icon: LucideIcon; className: string } {
  switch (title.toLowerCase()) {
    case 'new features':
      return { icon: SparklesIcon, className: 'bg-status-success-subtle text-status-success' }
    case 'improvements':
      return { icon: WrenchIcon, className: 'bg-status-info-subtle text-status-info' }
    case 'bug fixes':
      return { icon: ShieldAlertIcon, className: 'bg-status-warning-subtle text-status-warning' }
    default:
      return { icon: SparklesIcon, className: 'bg-muted text-muted-foreground' }
  }
}

export function stripBoldMarkers(text: string): string {
  return text.replaceAll('**', '')
}

function Items({ items }: { items: readonly string[] }) {
  return (
    <ul className="list-disc space-y-1 pl-5 text-sm">
      {items.map((item, index) => (
        <li key={index}>{stripBoldMarkers(item)}</li>
      ))}
    </ul>
  )
}

function ReleaseContent({ release }: { release: Release }) {
  if (release.sections.length === 0) return <Items items={release.highlights} />
  return (
    <div className="flex flex-col gap-3">
      {release.sections.map((section, index) => {
        const { icon: Icon, className } = releaseSectionStyle(section.title)
        return (
          <div key={index} className="flex flex-col gap-2">
            <span
              data-section-pill={section.title}
              className={cn(
                'inline-flex w-fit items-center gap-1 rounded-full px-2 py-0.5 text-xs font-semibold uppercase',
                className,
              )}
            >
              <Icon aria-hidden="true" className="size-3.5" />
              {section.title}
            </span>
            <Items items={section.items} />
          </div>
        )
      })}
    </div>
  )
}

/** The release notes: the current release first, then the earlier ones. */
export function WhatsNewTab({ releases }: WhatsNewTabProps) {
  const { t } = useTranslation()
  const [current, ...previous] = releases
  if (!current) return null
  return (
    <div className="flex flex-col gap-6">
      <div className="flex flex-col gap-3">
        <div className="flex items-center gap-2">
          <h3 className="text-lg font-semibold">{t('settings.whatsNew')}</h3>
          <span className="rounded-full bg-primary/10 px-2 py-0.5 text-xs font-semibold text-primary">
            {t('settings.version', { version: current.version })}
          </span>
        </div>
        <p className="text-sm text-muted-foreground">{t('settings.released', { date: current.date })}</p>
        <ReleaseContent release={current} />
      </div>
      {previous.length > 0 && (
        <div className="flex flex-col gap-6 border-t border-border pt-6">
          <h3 className="text-lg font-semibold">{t('settings.previousUpdates')}</h3>
          {previous.map((release) => (
            <div key={release.version} className="flex flex-col gap-3">
              <div className="flex items-baseline gap-2">
                <h4 className="font-semibold">{t('settings.version', { version: release.version })}</h4>
                <span className="text-xs text-muted-foreground">{release.date}</span>
              </div>
              <ReleaseContent release={release} />
            </div>
          ))}
        </div>
      )}
    </div>
  )
}
