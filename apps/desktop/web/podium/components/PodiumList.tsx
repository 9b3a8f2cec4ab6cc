import type { KeyboardEvent } from 'react'
import { useTranslation } from 'react-i18next'
import type { Podium } from '../../core/records'
import { cn, Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui'
import { isPodiumBusy } from '../api/podiumApi'
import { podiumRowStatus, rowStatusColour, type StatusColour } from '../lib/podiumRowStatus'
import { RecordingSinceLabel } from './RecordingSinceLabel'

export interface PodiumListProps {
  podiums: Podium[]
  loading: boolean
  selectedPodiumId: string | null
  onSelect: (podium: Podium) => void
}

const dotClass: Record<StatusColour, string> = {
  warning: 'bg-status-warning',
  error: 'bg-status-error',
  success: 'bg-status-success',
}

/** The organisation's podiums as a one-choice table. */
export function PodiumList({ podiums, loading, selectedPodiumId, onSelect }: PodiumListProps) {
  const { t } = useTranslation()
  if (podiums.length === 0) {
    return loading ? (
      <p role="status" aria-live="polite" className="py-4 text-sm text-muted-foreground">
        {t('podium.cameraList.loading')}
      </p>
    ) : (
      <p className="py-4 text-sm text-muted-foreground">{t('podium.cameraList.empty')}</p>
    )
  }
  const onKeyDown = (event: KeyboardEvent, podium: Podium) => {
    if (event.key !== 'Enter' && event.key !== ' ') return
    event.preventDefault()
    onSelect(podium)
  }
  return (
    <div role="radiogroup" aria-label={t('podium.cameraList.label')}>
      <Table>
        <TableHeader>
          <TableRow>
            <TableHead className="w-8" />
            <TableHead>{t('podium.cameraList.columns.name')}</TableHead>
            <TableHead className="text-right">{t('podium.cameraList.columns.status')}</TableHead>
          </TableRow>
        </TableHeader>
        <TableBody>
          {podiums.map((podium) => {
            const selected = podium.id === selectedPodiumId
            const status = podiumRowStatus(podium)
            const busy = isPodiumBusy(podium)
            const startedAt = podium.activeSession?.startedAt ?? podium.recordingStartedAt
            return (
              <TableRow
                key={podium.id}
                role="radio"
                aria-checked={selected}
                tabIndex={0}
                data-state={selected ? 'selected' : undefined}
                className="cursor-pointer focus-visible:outline-2 focus-visible:outline-ring"
                onClick={() => onSelect(podium)}
                onKeyDown={(event) => onKeyDown(event, podium)}
              >
                <TableCell>
                  <span
                    aria-hidden="true"
                    className={cn(
                      'flex size-4 items-center justify-center rounded-full border-2',
                      selected ? 'border-primary' : 'border-muted-foreground',
                    )}
                  >
                    {selected && <span className="size-2 rounded-full bg-primary" />}
                  </span>
                </TableCell>
                <TableCell className="font-bold">{podium.name ?? podium.id}</TableCell>
                <TableCell className="text-right">
                  <span className="inline-flex items-center justify-end gap-2">
                    {busy && podium.activeSession?.isMine && (
                      <span className="rounded-full bg-status-info-subtle px-2 py-0.5 text-xs font-medium text-status-info-foreground">
                        {t('podium.cameraList.yourSession')}
                      </span>
                    )}
                    <span aria-hidden="true" className={cn('size-2 rounded-full', dotClass[rowStatusColour[status]])} />
                    <span>{t(`podium.cameraList.status.${status}`)}</span>
                  </span>
                  {busy && startedAt && <RecordingSinceLabel startedAt={startedAt} />}
                </TableCell>
              </TableRow>
            )
          })}
        </TableBody>
      </Table>
    </div>
  )
}
