program Inventory;
{ Keeps the stock list of the club library. }

const
	MaxItems = 500;	{ shelf capacity }

type
	Item = record
		Title:	string[40];
		Copies:	integer;
	end;

var
	Stock:	array[1..MaxItems] of Item;
	Count:	integer;

procedure AddItem(const Title: string; Copies: integer);
begin
	if Count < MaxItems then
	begin
		Count := Count + 1;
		Stock[Count].Title := Title;		{ cut at 40 characters }
		Stock[Count].Copies := Copies;
	end
	else
		WriteLn('The stock list is full.');
end;

begin
	Count := 0;
	AddItem('Printing for Beginners', 2);
	AddItem('The Careful Typist', 1);
	WriteLn(Count, ' titles in stock.');
end.
