import { FileSpreadsheetIcon, XIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import type { Student } from '../../core/records'
import { Button, cn, Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui'
import type { InviteStudents } from '../api/peopleApi'
import { BulkInviteDialog } from '../invitations/BulkInviteDialog'
import { fullNameOf } from './pendingGrants'

export interface SelectedPeoplePanelProps {
  users: readonly Student[]
  onRemove: (userId: string) => void
  onStudentsAdded?: (students: Student[]) => void
  /** When given, the panel offers the bulk upload. */
  onInvite?: InviteStudents
  bulkOpen?: boolean
  onBulkOpenChange?: (open: boolean) => void
  expanded?: boolean
  contentVisible?: boolean
  noun?: 'user' | 'instructor'
}

export function SelectedPeoplePanel({
  users,
  onRemove,
  onStudentsAdded,
  onInvite,
  bulkOpen = false,
  onBulkOpenChange,
  expanded = true,
  contentVisible = true,
  noun = 'user',
}: SelectedPeoplePanelProps) {
  const { t } = useTranslation()
  const title =
    noun === 'instructor'
      ? t('folder.share.selectedPanelTitleInstructors', { count: users.length })
      : t('folder.share.selectedPanelTitle', { count: users.length })
  const empty =
    noun === 'instructor' ? t('folder.share.selectedPanelEmptyInstructors') : t('folder.share.selectedPanelEmpty')

  return (
    <aside
      aria-label={title}
      data-expanded={expanded || undefined}
      className={cn(
        'overflow-hidden rounded-xl bg-card ring-foreground/10 transition-[width,padding] duration-300 ease-out',
        expanded ? 'w-full p-5 ring-1 sm:ml-4 sm:w-160 sm:p-8' : 'h-0 w-0 p-0 sm:h-auto',
      )}
    >
      <div
        className={cn(
          'flex min-w-0 flex-col gap-4 transition-opacity duration-200 sm:min-w-140',
          contentVisible ? 'opacity-100' : 'opacity-0',
        )}
      >
        <div className="flex items-center justify-between gap-3">
          <h3 className="text-base font-semibold">{title}</h3>
          {onInvite && (
            <Button type="button" variant="outline" size="sm" onClick={() => onBulkOpenChange?.(true)}>
              <FileSpreadsheetIcon aria-hidden="true" />
              {t('folder.share.bulkInviteButton')}
            </Button>
          )}
        </div>
        <div className="h-96 overflow-y-auto rounded-md border border-border">
          <Table>
            <TableHeader className="sticky top-0 bg-card">
              <TableRow>
                <TableHead className="w-[24%]">{t('folder.share.inviteFirstName')}</TableHead>
                <TableHead className="w-[24%]">{t('folder.share.inviteLastName')}</TableHead>
                <TableHead>{t('folder.share.inviteEmail')}</TableHead>
                <TableHead className="w-12">
                  <span className="sr-only">{t('folder.share.removeColumn')}</span>
                </TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {users.length === 0 ? (
                <TableRow>
                  <TableCell colSpan={4} className="py-6 text-center text-muted-foreground">
                    {empty}
                  </TableCell>
                </TableRow>
              ) : (
                users.map((person) => (
                  <TableRow key={person.userId} className="group">
                    <TableCell>{person.firstName}</TableCell>
                    <TableCell>{person.lastName}</TableCell>
                    <TableCell className="truncate">{person.email}</TableCell>
                    <TableCell>
                      <Button
                        type="button"
                        variant="ghost"
                        size="icon-sm"
                        aria-label={t('folder.share.removeFromSelection', { name: fullNameOf(person) })}
                        className="opacity-0 group-hover:opacity-100 focus-visible:opacity-100"
                        onClick={() => onRemove(person.userId)}
                      >
                        <XIcon aria-hidden="true" />
                      </Button>
                    </TableCell>
                  </TableRow>
                ))
              )}
            </TableBody>
          </Table>
        </div>
      </div>
      {onInvite && (
        <BulkInviteDialog
          open={bulkOpen}
          onOpenChange={(open) => onBulkOpenChange?.(open)}
          onInvite={onInvite}
          onStudentsAdded={(students) => onStudentsAdded?.(students)}
        />
      )}
    </aside>
  )
}
