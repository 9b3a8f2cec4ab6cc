import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import type { Session, User } from '../../core/records'
import { ProNotesDialog, createProNotesOrder, quoteProNotesOrder } from '../../proNotes'

const isRecording = (mimeType: string) => mimeType.startsWith('audio/') || mimeType.startsWith('video/')

/** The professional-notes dialog of a sessions list: the session is looked up on the page, then in allSessions. */
export function useProNotesDialog({
  sessions,
  allSessions,
  user,
}: {
  sessions: Session[]
  allSessions: Session[] | null
  user: User | null
}) {
  const { t } = useTranslation()
  const [sessionId, setSessionId] = useState<string | null>(null)
  const session = sessionId
    ? (sessions.find((candidate) => candidate.localId === sessionId) ??
      allSessions?.find((candidate) => candidate.localId === sessionId))
    : undefined
  const recording = session?.uploads.find((upload) => isRecording(upload.mimeType))
  const organisation = user?.meta.orrisfieldAdmin ?? null
  const turnaround = organisation?.services.summary_notes?.turnaround_time ?? null

  const dialog =
    sessionId === null ? null : (
      <ProNotesDialog
        open
        onOpenChange={(open) => {
          if (!open) setSessionId(null)
        }}
        sessionTitle={session?.title ?? ''}
        duration={recording?.duration ?? null}
        isOrganisationUser={organisation !== null}
        organisationTurnaroundHours={turnaround}
        onGetQuote={async (turnaroundTime) => {
          if (!recording) throw new Error('No recording')
          return quoteProNotesOrder(recording.id, turnaroundTime)
        }}
        onConfirmOrder={async (turnaround) => {
          if (!recording) throw new Error('No recording')
          await createProNotesOrder(recording.id, turnaround)
          toast.success(t('toast.proNotesOrdered'))
          setSessionId(null)
        }}
      />
    )
  return { open: setSessionId, dialog }
}
