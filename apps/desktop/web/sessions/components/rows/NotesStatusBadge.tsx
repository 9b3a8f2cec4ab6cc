import { useTranslation } from 'react-i18next'
import type { NotesStatus } from '../../lists/notesStatus'

const badges = {
  requested: { labelKey: 'noteStatus.requested', className: 'bg-status-warning-subtle text-status-warning' },
  'in-progress': { labelKey: 'noteStatus.inProgress', className: 'bg-status-info-subtle text-status-info' },
  done: { labelKey: 'noteStatus.done', className: 'bg-status-success-subtle text-status-success' },
  error: { labelKey: 'noteStatus.error', className: 'bg-status-error-subtle text-status-error' },
} as const

/** The professional-notes badge; nothing for `none`. */
export function NotesStatusBadge({ status }: { status: NotesStatus }) {
  const { t } = useTranslation()
  if (status === 'none') return null
  const badge = badges[status]
  return (
    <span
      className={`inline-flex w-fit rounded-full px-2.5 py-0.5 text-sm font-semibold whitespace-nowrap ${badge.className}`}
    >
      {t(badge.labelKey)}
    </span>
  )
}
